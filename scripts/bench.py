#!/usr/bin/env python3
"""Builds and runs every benchmark and writes their table into bench/README.md.

    scripts/bench.py                 build (Release, build-bench/), run all, write the table
    scripts/bench.py NAME...         run only these (bench_totali or totali), keep the other rows
    scripts/bench.py --no-build ...  run what build-bench/ holds
    scripts/bench.py -j 2 ...        two benchmarks at a time (ratios hold; times do not)

Each benchmark runs with the arguments below: two rounds (the first learns the
files, the second is measured; the import one, each round on a new folder), or
more where a list of a few milliseconds is slow again in its second round or
moves by half between rounds, or a report of a year reads thousands of small
files (on a machine where a system call is dear, one round of it moves by a
fifth from run to run), and the median of the later ones is its time, on
the fewest years that still hold a year the
operation does not cover (five for the five-year searches), at 1x and 10x where
it has both; the table's "run s" marks with "!" a run past a minute. Its output
goes to build-bench/bench-logs/NAME.txt. Each prints a line "@result"
per operation (bench/support/Misure.h): the operation, its reference, its
target, its ratios at 1x and 10x and the file format's floor where it measures
one. A benchmark that prints none gets a row that points at its log.
"""

import concurrent.futures
import os
import subprocess
import threading
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# TORVENAL_BENCH_BUILD: another build folder (relative to the project), e.g. one engineer's own
BUILD = os.path.join(ROOT, os.environ.get("TORVENAL_BENCH_BUILD", "build-bench"))
README = os.path.join(ROOT, "bench", "README.md")
BEGIN = "<!-- the table: written by scripts/bench.py -->"
END = "<!-- end of the table -->"
MINUTE = 60

# name, arguments, what it measures
BENCHMARKS = [
    ("record_files", ["7"], "record routines on a 88 MB journal, a stock file, the parties (core/URECORD)"),
    ("registrazione", ["2", "3"], "register, modify, delete a 20-line transfer; back-dated ones (core/UGLOBALI_REGISTRAZIONE)"),
    ("cambio_nomenclatura", ["1"], "renaming an article code in every file (masterdata/UTAB_CN, masterdata/UKIT_ARTICOLI)"),
    ("movimenti_manuali", ["2", "3"], "manual stock movements (stock/UKIT_MOVIMENTI)"),
    ("produzione", ["2", "2"], "brew, conditioning and packaging writers (production/UKIT_PRODUZIONE)"),
    ("scelte_cancellazioni", ["2", "2"], "movement chooser, deletion, raw materials of a brew (stock/UPROD_SCEGLI_MOVIMENTO, stock/UPROD_CANCELLA, production/UPROD_MP_COTTA)"),
    ("postazioni", ["4", "50"], "workstations contending for the same files (throughput) (core/UGLOBALI_CARTELLE)"),
    ("scelta_ditta", ["3"], "party chooser: rebuild and filter (masterdata/USCEGLI_DITTA)"),
    ("ricerca_ditte", ["5"], "detailed search of the parties (masterdata/UKIT_RIC_DITTE)"),
    ("listino_vigore", ["5"], "product entry of a document: price list in force (core/UGLOBALI_LISTINO_VIGORE)"),
    ("giacenze_lotti", ["7"], "stock by lot of every deposit (stock/UPROD_GIACENZE)"),
    ("ricerche_giacenze", ["3", "3"], "stock enquiries over years of journals (stock/UPROD_RIC_MOVIMENTI, stock/UPROD_GIACENZE_PERIODO, stock/UPROD_RIC_LITRI)"),
    ("prospetto_sdi", ["2", "2"], "SDI data of the issued invoices (einvoice/USDI_PROSPETTO_INVIATE)"),
    ("da_fatturare", ["2", "2"], "transport documents not yet invoiced (sales/UDOC_RIC_DA_FATTURARE)"),
    ("ricerca_trasporto", ["4", "2"], "transport register search (transport/UDOC_RIC_TRASPORTO)"),
    ("raccolta_differita", ["2", "2"], "deferred invoice: gathering, save, modification (sales/UKIT_DIFFERITA)"),
    ("valori_giacenze", ["5"], "stock lists and valuations (stock/UPROD_VALORE_MAG_ACQUISTI)"),
    ("costi_cotte", ["2", "2"], "brew costs and totals (production/UPROD_COSTO_COTTA)"),
    ("tracciabilita", ["4", "2"], "food-traceability reports (production/UPROD_TRACCIA_COTTA, production/UPROD_TRACCIA_LOTTO_ACQ)"),
    ("totali", ["2"], "totals of a year's registers (core/UGLOBALI_TOTALI)"),
    ("fatture", ["2", "2"], "immediate invoice saved and paid; invoice chooser (sales/UFAT_IMMEDIATA, sales/UKIT_PAGAMENTI, sales/UFAT_SCEGLI)"),
    ("accompagnatorie", ["2", "2"], "accompanying invoice and credit note (sales/UFAT_ACCOMPAGNATORIA, sales/UKIT_NOTA_RIFERITA)"),
    ("trasporto", ["2", "2"], "transport document confirmation (transport/UDOC_TRASPORTO)"),
    ("incassi", ["4", "2"], "payment searches, payment list, takings (sales/UKIT_INCASSI, sales/UKIT_RICERCA_INCASSI)"),
    ("importa", ["1"], "import of the online shop's orders (transport/UKIT_IMPORTA_ORDINI)"),
    ("evasione", ["2", "2"], "delivery of set-aside orders (transport/UKIT_EVASIONE_ORDINI)"),
    ("scelta_trasporto", ["4", "2"], "transport chooser, delivery note, DDT deletion (transport/UDOC_SCEGLI_MOVIMENTO, transport/UNOTA_CONSEGNA)"),
    ("stampa_multipli", ["4", "2"], "listings of the multiple printing (transport/UDOC_STAMPA_MULTIPLI)"),
    ("scelta_acquisti", ["2", "2"], "goods-in DDT saved and deleted (purchases/UACQ_CARICO, purchases/UACQ_SCEGLI, purchases/UACQ_CANCELLA)"),
    ("differita_acquisti", ["4", "2"], "deferred supplier invoice (purchases/UACQ_FAT_DIFFERITA)"),
    ("spese_acquisti", ["2", "2"], "costs that move no stock (purchases/UACQ_SPESE)"),
    ("fatture_fornitori", ["1"], "received supplier e-invoices listed (einvoice/fatturapa/UFATTURE_FORNITORI)"),
    ("registro_acquisti", ["4", "2"], "purchase VAT register (purchases/UKIT_REGISTRO_ACQUISTI, purchases/UACQ_REGISTRO)"),
    ("registro_vendite", ["4", "2"], "sales VAT registers (reports/UKIT_REGISTRO_VENDITE, reports/UKIT_REGISTRO_CSV)"),
    ("riepilogo_prodotto", ["3", "5"], "sales per product (reports/UFAT_RIEP_PRODOTTO)"),
    ("bilancio", ["4", "2"], "balance of a year (reports/UKIT_BILANCIO, reports/UBILANCIO)"),
    ("riepilogo_costi", ["4", "2"], "cost summary per account (purchases/UACQ_RIEP_PIANO_CONTI)"),
    ("haccp", ["2", "2"], "HACCP goods-in sheet (purchases/UACQ_SIT_HACCP)"),
    ("ricerca_dettagli_acquisti", ["2", "2"], "purchase line search (purchases/UACQ_RIC_DETTAGLI)"),
    ("ricerca_dettagli_trasporto", ["4", "2"], "transport line and return searches (transport/UDOC_RIC_DETT_TRASPORTO, transport/UDOC_RIC_RESI_TRASPORTO)"),
    ("pagamenti_acquisti", ["2", "2"], "payments due to suppliers, payments made (purchases/UACQ_PAGAMENTI_DA_FARE)"),
    ("esterometro", ["4"], "cross-border invoice report of a quarter (einvoice/UESTEROMETRO)"),
    ("bilancino", ["4", "2"], "small balance (reports/UBILANCINO)"),
    ("riepilogo_ricavi", ["4", "2"], "revenue summary per account (reports/UFAT_RIEP_PIANO_CONTI)"),
    ("riepilogo_iva", ["4", "2"], "VAT settlement (reports/UKIT_RIEPILOGO_IVA, reports/URIEPILOGO_IVA)"),
    ("riepilogo_cliente", ["4", "5"], "one customer's sales per product (reports/UFAT_RIEP_CLIENTE)"),
    ("riepiloghi_anno", ["4", "2"], "a year's sales by province and by customer and month (reports/UFAT_RIEP_PROVINCIA, reports/UFAT_RIEP_CLIENTE_MESI)"),
    ("riepiloghi_magazzino", ["4", "2"], "loads and unloads per account, products sold (reports/UPROD_PIANO_CONTI, reports/UPROD_SIT_VENDITE)"),
    ("dati_riepiloghi", [], "check of the data the summaries are measured on"),
    ("provvigioni", ["2", "2"], "agents' commission statement (reports/UACQ_PROVVIGIONI)"),
    ("esporta_fatture", ["2", "2"], "export of a year's invoices (reports/UFAT_ESPORTA_CSV)"),
    ("esporta_vendite", ["2", "2"], "export of a year's sold lines (reports/UEXP_CSV_VENDITE)"),
    ("ricerca_fatture", ["2", "5"], "invoice search and invoice line search (reports/UFAT_RICERCA, reports/UFAT_RIC_DETTAGLI)"),
    ("elettroniche", ["3"], "a month's e-invoice files written into the folder of every year's (einvoice/fatturapa/UFILE_SDI, platform/files/Paths)"),
    ("sql", ["2"], "the program's routines beside SQLite doing the same logical work (saves, a transfer registered, e-invoices written whole, look-ups by id)"),
    ("dopo_scrittura", ["8"], "look-ups by id, one article's movements and its stock by lot right after a registration of this process or of another one, beside SQLite (platform/files/RecordIndex, stock/UPROD_MOSTRA_MOV_MAGAZZINO, stock/UPROD_GIACENZE)"),
    ("sql_report", ["2"], "the program's reports of a year beside SQLite doing the same logical work (VAT settlement, purchase VAT register)"),
    ("sql_ricerche", ["2"], "the program's searches of three years beside SQLite doing the same logical work (a customer's sales, invoice search)"),
    ("sql_scelte", ["5"], "party chooser and customers' list picker beside SQLite filling the same list (masterdata/USCEGLI_DITTA, core/ULISTVIEW)"),
]


def commit():
    head = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    # the table itself does not count as a change
    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no", "--", ".",
                            ":(exclude)bench/README.md"], capture_output=True, text=True)
    return head.stdout.strip() + ("+" if dirty.stdout.strip() else "")


def build():
    if not os.path.exists(os.path.join(BUILD, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DTORVENAL_TESTS=OFF", "-DTORVENAL_UNITY_BUILD=ON", "-DTORVENAL_BENCH=ON"], check=True)
    jobs = os.environ.get("TORVENAL_JOBS", str(min(4, os.cpu_count() or 1)))
    subprocess.run(["ninja", "-j", jobs, "-C", BUILD] + ["bench_" + b[0] for b in BENCHMARKS], check=True)


def cell(text):
    return text.replace("|", "\\|")


def run(name, arguments, measures, stamp):
    program = os.path.join(BUILD, "bench", "bench_" + name)
    logs = os.path.join(BUILD, "bench-logs")
    os.makedirs(logs, exist_ok=True)
    log = os.path.join(logs, "bench_%s.txt" % name)
    environment = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    started = time.monotonic()
    with open(log, "w") as out:
        ended = subprocess.run([program] + arguments, stdout=out, stderr=subprocess.STDOUT, env=environment)
    seconds = time.monotonic() - started
    shown = "%.0f%s" % (seconds, "" if seconds <= MINUTE else "!")
    command = " ".join(["bench_" + name] + arguments)
    rows = []
    with open(log, errors="replace") as text:
        for line in text:
            if line.startswith("@result\t"):
                fields = (line.rstrip("\n").split("\t") + ["-"] * 7)[1:7]
                rows.append(fields)
    if ended.returncode != 0:
        rows.append(["ended with status %d (see its log)" % ended.returncode, "-", "-", "-", "-", "-"])
    elif not rows:
        rows.append(["no ratio: figures in its log", "-", "-", "-", "-", "-"])
    print("%-40s %6s s  %d results" % (command, shown, len(rows)), flush=True)
    lines = []
    for i, (operation, reference, target, at1x, at10x, floor) in enumerate(rows):
        first = i == 0
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            "`%s`" % command if first else "", measures if first else "", cell(operation), cell(reference),
            cell(target), cell(at1x), cell(at10x), cell(floor), shown if first else "", stamp if first else ""))
    return lines


def table_rows():
    """The rows of the table now in the README, by benchmark."""
    if not os.path.exists(README):
        return {}
    text = open(README).read()
    if BEGIN not in text:
        return {}
    inside = text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines()
    rows, current = {}, None
    for line in inside[2:]:
        if not line.startswith("| "):
            continue
        first = line.split("|")[1].strip()
        if first:
            current = first.strip("`").split()[0][len("bench_"):]
        rows.setdefault(current, []).append(line)
    return rows


def write(rows):
    header = ["| benchmark | what it measures | operation | reference | target | 1x | 10x | floor | run s | commit |",
              "|---|---|---|---|---|---|---|---|---|---|"]
    body = [line for name, _, _ in BENCHMARKS for line in rows.get(name, [])]
    table = "\n".join([BEGIN] + header + body + [END])
    text = open(README).read()
    before, rest = text.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    with open(README, "w") as out:
        out.write(before + table + after)


def main(argv):
    no_build = "--no-build" in argv
    at_once = 1
    if "-j" in argv:
        at_once = max(1, int(argv[argv.index("-j") + 1]))
        del argv[argv.index("-j"):argv.index("-j") + 2]
    chosen = [a.removeprefix("bench_") for a in argv if not a.startswith("--")]
    unknown = [c for c in chosen if c not in {b[0] for b in BENCHMARKS}]
    if unknown:
        sys.exit("no such benchmark: %s" % ", ".join(unknown))
    if not no_build:
        build()
    stamp = commit()
    rows = table_rows()
    lock = threading.Lock()
    total = time.monotonic()

    def one(benchmark):
        name, arguments, measures = benchmark
        lines = run(name, arguments, measures, stamp)
        with lock:
            rows[name] = lines
            write(rows)

    todo = [b for b in BENCHMARKS if not chosen or b[0] in chosen]
    with concurrent.futures.ThreadPoolExecutor(max_workers=at_once) as pool:
        for done in pool.map(one, todo):
            pass
    print("all in %.0f s; the table is in %s" % (time.monotonic() - total, os.path.relpath(README, ROOT)))


if __name__ == "__main__":
    main(sys.argv[1:])
