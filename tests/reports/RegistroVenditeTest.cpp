// The sales VAT register's figures: the self-invoices picked out of the
// purchase registers, and for each section, file by file, the rows of the
// period with their amounts in the rate columns and the totals of the period
// and carried from January.

#include "reports/UKIT_REGISTRO_CSV.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"
#include "reports/UKIT_RIEPILOGO_IVA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/FileError.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

#include <optional>
#include <vector>

namespace test_registro_vendite {

constexpr int ANNO = 2024;

double g(const char* data)
{
    return *files::parseDayCount(QString::fromLatin1(data));
}

// A party: its name, VAT country and, when it has a seat file, its area.
struct Ditta {
    std::int32_t id;
    const char* nome;
    const char* paese;
    std::optional<std::int32_t> area;
};

const Ditta ROSSI{1, "BIRRIFICIO ROSSI", "IT", 0};
const Ditta MULLER{2, "MULLER GMBH", "DE", 1};
const Ditta SMITH{3, "SMITH LTD", "US", 2};
const Ditta DUPONT{4, "DUPONT SARL", "FR", std::nullopt}; // no seat file
const Ditta VERDI{5, "ROSSI SPA", "CH", 0};              // a foreign VAT country, an Italian seat

// A sales line of one unit at this price and rate, on a revenue account.
REC_DETTAGLIO riga(std::int32_t id, double aliquota, double prezzo, const char* codiceIva = "", double conto = 0)
{
    return dettaglio(id, QStringLiteral("BIRRA"), 1, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.CODICE_IVA = QString::fromLatin1(codiceIva);
        r.CONTO_VENDITE = conto;
    });
}

// A purchase line of one unit: its deductible share.
REC_DETTAGLIO rigaAcquisto(std::int32_t id, double aliquota, double prezzo, double deducibile = 100)
{
    return dettaglio(id, QStringLiteral("SPESA"), 1, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.PERC_DEDUCIBILE = deducibile;
    });
}

class RegistroVendite : public testing::Test {
protected:
    RegistroVendite()
    {
        for (const Ditta& d : {ROSSI, MULLER, SMITH, DUPONT, VERDI}) {
            if (d.area)
                files::writeRecords(PERCORSO_SEDE_LEGALE(d.id),
                                    std::vector<REC_SEDE>{sede(d.id, QString::fromLatin1(d.nome),
                                                               [&](REC_SEDE& s) { s.AREASO = *d.area; })});
        }
        IMPOSTA_ANNO(g("01/01/2024"));
    }

    // A document appended to the register of that folder, with its lines file.
    REC_DOCUMENTO registra(const QString& cartella, std::int32_t numero, const char* data, const Ditta& d,
                           const std::vector<REC_DETTAGLIO>& righe, const char* esigibilita = "I",
                           std::int32_t tipo = 0)
    {
        const QString percorso = files::joinPath(registri::cartellaAnno(ANNO), cartella);
        QDir().mkpath(percorso);
        const QString registro = files::joinPath(percorso, QStringLiteral("REGISTRO.DAT"));
        std::vector<REC_DOCUMENTO> documenti = registri::leggi<REC_DOCUMENTO>(registro);
        const std::int32_t id = std::int32_t(documenti.size()) + 1;
        documenti.push_back(documento(id, numero, g(data), [&](REC_DOCUMENTO& r) {
            r.TIPO = tipo;
            r.CODICE_DITTA = d.id;
            r.RAGIONE_SOCIALE = QString::fromLatin1(d.nome);
            r.PAESE_IVA = QString::fromLatin1(d.paese);
            r.PARTITA_IVA = QStringLiteral("0000%1").arg(d.id);
            r.ESIGIBILITA_IVA = QString::fromLatin1(esigibilita);
        }));
        files::writeRecords(registro, documenti);
        files::writeRecords(files::joinPath(percorso, QStringLiteral("%1.DTT").arg(id)), righe);
        return documenti.back();
    }

    REC_DOCUMENTO acquisto(std::int32_t tipo, std::int32_t numero, const char* data, const Ditta& d,
                           const char* esigibilita = "I", std::vector<REC_DETTAGLIO> righe = {})
    {
        if (righe.empty())
            righe = {rigaAcquisto(1, 22, 100)};
        return registra(CARTELLE_ACQUISTI[tipo], numero, data, d, righe, esigibilita, tipo);
    }

    // "<register>/<number>/<class>" of each self-invoice of a list.
    static QStringList voci(const std::vector<dati::DocumentoRegistro>& documenti)
    {
        QStringList v;
        for (const dati::DocumentoRegistro& d : documenti)
            v << QStringLiteral("%1/%2/%3")
                     .arg(d.documento.TIPO_ORIGINE)
                     .arg(d.documento.NUMERO)
                     .arg(d.documento.DEPOSITO_ORIGINE);
        return v;
    }

    REC_DOCUMENTO vendita(int registro, std::int32_t numero, const char* data, std::vector<REC_DETTAGLIO> righe,
                          const char* esigibilita = "I", std::int32_t tipo = 0)
    {
        return registra(CARTELLE_VENDITE[registro], numero, data, ROSSI, righe, esigibilita,
                        tipo ? tipo : std::int32_t(registro));
    }

    static void deposito(std::int32_t codice, const char* nome)
    {
        const QString tabella = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"));
        std::vector<REC_DITTA> depositi = registri::leggi<REC_DITTA>(tabella);
        depositi.push_back(ditta(codice, QString::fromLatin1(nome), [&](REC_DITTA& d) { d.INTER1 = codice; }));
        files::writeRecords(tabella, depositi);
    }

    static dati::RegistroVendite registro(int sezionale, std::optional<double> conto = std::nullopt)
    {
        const double dal = g("01/04/2024");
        const double al = g("30/06/2024");
        const dati::Autofatture a =
            dati::PREPARA_AUTOFATTURE(ANNO, dati::AUTOFATTURE_DEL_SEZIONALE(sezionale, al));
        return dati::CALCOLA_REGISTRO_VENDITE(sezionale, dal, al, a, conto);
    }

    TempFolder dati;
};

// The amounts of a row or a block as a table: total, then "taxable/VAT" of the
// rate columns and of the deductible share, then the exempt taxable; a column
// all zero shows "-".
QStringList tabella(const dati::IMPORTI_REGISTRO& i)
{
    const auto n = [](double x) { return QString::number(std::round(x * 100) / 100, 'f', 2); };
    QStringList t{n(i.TOTALE)};
    for (std::size_t k = 0; k < 6; ++k)
        t << (std::abs(i.IMPONIBILE[k]) < 0.001 && std::abs(i.IVA[k]) < 0.001 ? QStringLiteral("-")
                                                                                : n(i.IMPONIBILE[k]) + "/" + n(i.IVA[k]));
    t << (std::abs(i.IMPONIBILE[6]) < 0.001 ? QStringLiteral("-") : n(i.IMPONIBILE[6]));
    return t;
}

QStringList aliquote(const dati::ColonneAliquota& c)
{
    QStringList t;
    for (double a : c)
        t << QString::number(a);
    return t;
}

// "<section> <deposit>: <row numbers>" of each file printed.
QStringList file(const dati::RegistroVendite& r)
{
    QStringList t;
    for (const dati::FileRegistroVendite& f : r.file) {
        QStringList numeri;
        for (const dati::RigaRegistroVendite& riga : f.righe)
            numeri << (riga.stampata ? riga.numero : QStringLiteral("(%1)").arg(riga.documento.NUMERO));
        t << QStringLiteral("%1 %2: %3").arg(f.sezione).arg(f.deposito, numeri.join(QLatin1Char(',')));
    }
    return t;
}

// Which purchases are self-invoices, of which class: the supplier's seat for a
// foreign VAT country, "R" for an Italian one; outside the EU never; the
// goods-in of transport documents never read.
TEST_F(RegistroVendite, SelfInvoicesAreThePurchasesWhoseVatTheCompanyOwes)
{
    acquisto(12, 1, "10/01/2024", ROSSI, "R");  // reverse charge
    acquisto(13, 2, "11/01/2024", ROSSI, "I");  // an ordinary purchase
    acquisto(14, 3, "12/01/2024", MULLER, "I"); // EU whatever its VAT
    acquisto(15, 4, "13/01/2024", MULLER, "R"); // EU, not reverse charge
    acquisto(16, 5, "14/01/2024", SMITH, "R");  // outside the EU: neither
    acquisto(12, 6, "15/01/2024", DUPONT, "I"); // no seat: Italy, not "R"
    acquisto(13, 7, "16/01/2024", DUPONT, "R"); // no seat: Italy, "R"
    acquisto(14, 8, "17/01/2024", VERDI, "R");  // a foreign country, an Italian seat
    acquisto(11, 9, "18/01/2024", ROSSI, "R");  // goods-in of a transport document

    const dati::Autofatture a = dati::PREPARA_AUTOFATTURE(ANNO, {});
    EXPECT_EQ(voci(a.ACQ_UISTI), (QStringList{"12/1/3", "13/7/3", "14/8/3"}));
    EXPECT_EQ(voci(a.ACQ_UISTI_UE), (QStringList{"14/3/1", "15/4/1"}));
    EXPECT_EQ(a.ACQ_UISTI.front().righe.size(), 1u);
    EXPECT_EQ(registri::leggi<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT"))).size(), 3u);
    EXPECT_EQ(registri::leggi<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_UISTI_UE.DAT"))).size(), 2u);
}

// Each work file in order of date and, on one day, of number, whatever the
// register; an equal record after the one before it; the dates each register
// keeps.
TEST_F(RegistroVendite, SelfInvoicesStandInDateAndNumberOrder)
{
    acquisto(12, 5, "10/02/2024", ROSSI, "R");
    acquisto(12, 9, "01/01/2024", ROSSI, "R");
    acquisto(13, 3, "10/02/2024", ROSSI, "R");
    acquisto(14, 5, "10/02/2024", ROSSI, "R");
    acquisto(15, 1, "31/03/2024", ROSSI, "R");
    acquisto(16, 2, "01/04/2024", ROSSI, "R");

    EXPECT_EQ(voci(dati::PREPARA_AUTOFATTURE(ANNO, dati::AUTOFATTURE_DEL_SEZIONALE(8, g("31/03/2024"))).ACQ_UISTI),
              (QStringList{"12/9/3", "13/3/3", "12/5/3", "14/5/3", "15/1/3"}));
    EXPECT_EQ(voci(dati::PREPARA_AUTOFATTURE(ANNO, {.dal = g("10/02/2024"), .al = g("31/03/2024")}).ACQ_UISTI),
              (QStringList{"13/3/3", "12/5/3", "14/5/3", "15/1/3"}));
    EXPECT_TRUE(dati::PREPARA_AUTOFATTURE(ANNO, dati::AUTOFATTURE_DEL_SEZIONALE(9, g("31/12/2024"))).ACQ_UISTI.empty());
    EXPECT_EQ(registri::leggi<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT"))).size(), 0u);
}

// One section's figures, worked by hand: the rates claim their columns in the
// order met, the documents before the period included; the exempt lines in the
// last column with their codes; a split-payment invoice keeps its taxable in
// its rate's column and its VAT in "Split payment", out of its total; a
// document after the period is not read.
TEST_F(RegistroVendite, AmountsLandInTheColumnsOfTheirRates)
{
    vendita(1, 1, "15/02/2024", {riga(1, 22, 100)});
    vendita(1, 2, "10/04/2024", {riga(1, 10, 200), riga(2, 0, 30, "N4"), riga(3, 0, 20, "N2")});
    vendita(1, 3, "20/05/2024", {riga(1, 22, 1000)}, "S");
    vendita(1, 4, "15/07/2024", {riga(1, 4, 100)});

    const dati::RegistroVendite r = registro(1);
    ASSERT_EQ(file(r), QStringList{"1 : 2,3"});
    const dati::FileRegistroVendite& f = r.file[0];
    EXPECT_EQ(tabella(f.righe[0].importi), (QStringList{"270.00", "-", "200.00/20.00", "-", "-", "-", "-", "50.00"}));
    EXPECT_EQ(f.righe[0].codiciEsenti, QStringLiteral("N4 N2"));
    EXPECT_EQ(aliquote(f.righe[0].colonnePrima), (QStringList{"22", "0", "0", "0", "0"}));
    EXPECT_EQ(tabella(f.righe[1].importi),
              (QStringList{"1000.00", "1000.00/0.00", "-", "-", "-", "-", "0.00/220.00", "-"}));
    EXPECT_EQ(aliquote(f.righe[1].colonnePrima), (QStringList{"22", "10", "0", "0", "0"}));
    EXPECT_EQ(tabella(f.periodo),
              (QStringList{"1270.00", "1000.00/0.00", "200.00/20.00", "-", "-", "-", "0.00/220.00", "50.00"}));
    EXPECT_EQ(tabella(f.riporto), (QStringList{"122.00", "100.00/22.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(f.conRiporto());
    EXPECT_EQ(tabella(f.progressivi()),
              (QStringList{"1392.00", "1100.00/22.00", "200.00/20.00", "-", "-", "-", "0.00/220.00", "50.00"}));
    EXPECT_EQ(aliquote(f.colonne), (QStringList{"22", "10", "0", "0", "0"}));
}

// "TUTTI": the sections in order, a missing register printing nothing; credit
// notes of both kinds negative, numbered as stored; the deposits' files one
// after the other with their sums running on; the self-invoices whole in their
// rate columns, a partly deductible one too, and a supplier credit note negative.
TEST_F(RegistroVendite, EverySectionOfTheYear)
{
    vendita(1, 1, "10/04/2024", {riga(1, 22, 100)});
    vendita(7, 1, "10/01/2024", {riga(1, 22, 10)}, "I", 7);
    vendita(7, 2, "10/05/2024", {riga(1, 22, 50)}, "I", 7);
    vendita(7, 3, "12/05/2024", {riga(1, 10, 20)}, "I", 8);
    deposito(1, "DEPOSITO NORD");
    registra(QStringLiteral("FATTURE_ACC_10000"), 1, "05/04/2024", ROSSI, {riga(1, 22, 100)});
    registra(QStringLiteral("FATTURE_ACC_1"), 1, "01/03/2024", ROSSI, {riga(1, 22, 10)});
    registra(QStringLiteral("FATTURE_ACC_1"), 2, "06/04/2024", ROSSI, {riga(1, 5, 100)});
    acquisto(12, 1, "10/04/2024", ROSSI, "R", {rigaAcquisto(1, 22, 300, 40)});
    acquisto(16, 2, "11/04/2024", ROSSI, "R");
    acquisto(14, 3, "12/04/2024", MULLER, "I");
    acquisto(13, 4, "13/04/2024", SMITH, "R");
    acquisto(13, 5, "01/07/2024", ROSSI, "R"); // after the period

    const dati::RegistroVendite r = registro(dati::SEZIONALE_TUTTI);
    EXPECT_EQ(file(r), (QStringList{"1 : 1", "6 SPACCIO AZIENDALE: 1", "6 DEPOSITO NORD: 2", "7 : 2,3", "8 : 1,2",
                                    "9 : 3"}));
    const auto& note = r.file[3];
    EXPECT_EQ(tabella(note.righe[0].importi), (QStringList{"-61.00", "-50.00/-11.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(note.righe[1].importi), (QStringList{"-22.00", "-", "-20.00/-2.00", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(note.riporto), (QStringList{"-12.20", "-10.00/-2.20", "-", "-", "-", "-", "-", "-"}));

    EXPECT_EQ(tabella(r.file[1].periodo), (QStringList{"122.00", "100.00/22.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(r.file[2].periodo),
              (QStringList{"227.00", "100.00/22.00", "100.00/5.00", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(r.file[2].riporto), (QStringList{"12.20", "10.00/2.20", "-", "-", "-", "-", "-", "-"}));

    const auto& rc = r.file[4];
    EXPECT_EQ(tabella(rc.righe[0].importi), (QStringList{"366.00", "300.00/66.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(rc.righe[1].importi), (QStringList{"-122.00", "-100.00/-22.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(r.file[5].periodo), (QStringList{"122.00", "100.00/22.00", "-", "-", "-", "-", "-", "-"}));
}

// A self-invoice of 100,00 at 22 % only 40 % deductible, of either class,
// stands whole in its rate's columns of the printed register, of the register
// of its revenue account and of the CSV (whose header names its rate), as the
// settlement of the same period owes its VAT: 22,00 (the purchase part
// deducting 8,80). The "Split payment" column stays empty: no split-payment
// document is there.
TEST_F(RegistroVendite, APartlyDeductibleSelfInvoiceStandsWholeInItsRateColumns)
{
    const struct {
        const char* nome;
        Ditta ditta;
        const char* esigibilita;
        int sezione;
        int fileLiquidazione;
    } casi[] = {
        {"reverse charge", ROSSI, "R", dati::SEZIONE_REVERSE_CHARGE, dati::FILE_REVERSE_CHARGE},
        {"intra-EU", MULLER, "I", dati::SEZIONE_INTRA_CEE, dati::FILE_INTRA_UE},
    };
    const QStringList intera{"122.00", "100.00/22.00", "-", "-", "-", "-", "-", "-"};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(registri::cartellaAnno(ANNO)).removeRecursively();
        REC_DETTAGLIO riga = rigaAcquisto(1, 22, 100, 40);
        riga.CONTO_VENDITE = 12.0003;
        acquisto(12, 1, "10/05/2024", c.ditta, c.esigibilita, {riga});

        for (const std::optional<double> conto : {std::optional<double>(), std::optional<double>(12.0003)}) {
            const dati::RegistroVendite r = registro(c.sezione, conto);
            ASSERT_EQ(r.file.size(), 1u);
            ASSERT_EQ(r.file[0].righe.size(), 1u);
            EXPECT_EQ(tabella(r.file[0].righe[0].importi), intera) << (conto ? "of the account" : "printed");
            EXPECT_EQ(tabella(r.file[0].periodo), intera);
        }

        const dati::ScansioneRegistroCsv s = dati::SCANSIONE_REGISTRO_CSV(g("01/04/2024"), g("30/06/2024"));
        FileCsv csv;
        dati::SCRIVI_REGISTRO_CSV(s, csv);
        const QStringList righe = QString::fromStdString(csv.bytes()).split(QStringLiteral("\r\n"));
        ASSERT_GE(righe.size(), 4);
        // the self-invoice's rate names its column, the four others free
        EXPECT_EQ(righe[0], QStringLiteral("N. doc.;Data doc.;Titolare;Totale;Imp. 22,00%;IVA 22,00%;")
                                + QStringLiteral("Imp. 0,00%;IVA 0,00%;").repeated(4)
                                + QStringLiteral("Split payment;Imp. esente;Art. esente;"));
        // the four other rate columns, "Split payment", the exempt taxable and its codes empty
        EXPECT_EQ(righe[1], QStringLiteral("1\\***;10/05/2024;") + QString::fromLatin1(c.ditta.nome)
                                + QStringLiteral(";122,00;100,00;22,00;") + QString(11, QLatin1Char(';')));
        EXPECT_EQ(righe[3], QStringLiteral(";;Totali vendite dal 01/04/2024 al 30/06/2024;122,00;100,00;22,00;")
                                + QString(10, QLatin1Char(';')));

        const dati::RiepilogoIva liquidazione = dati::CALCOLA_RIEPILOGO_IVA(g("01/04/2024"), g("30/06/2024"));
        ASSERT_EQ(liquidazione.veniva(c.fileLiquidazione).righe().size(), 1u);
        EXPECT_DOUBLE_EQ(RIGA_IVA::IVA(liquidazione.veniva(c.fileLiquidazione).righe()[0]), 22);
        const dati::TotaliLiquidazione t = dati::TOTALI_LIQUIDAZIONE(liquidazione);
        EXPECT_NEAR(t.ivaVendite, 22, 1e-9);
        EXPECT_NEAR(t.ivaDetraibile, 8.80, 1e-9);
    }
}

// A small quarter: two ordinary invoices (one of two rates), an invoice under
// split payment (1.000,00 at 22 %), a reverse-charge self-invoice (200,00 at
// 22 %) and a credit note (50,00 at 22 %), every line on the account 12,0003.
// The printed register, the register of the account, the CSV and the
// settlement agree to the cent: the VAT due 131,16, of which 22 % 126,16; the
// VAT the public administration pays, 220,00, in "Split payment" alone; the
// taxable at 22 % 1.573,45.
TEST_F(RegistroVendite, TheRegistersAndTheSettlementAgreeToTheCent)
{
    constexpr double CONTO = 12.0003;
    vendita(3, 1, "10/04/2024", {riga(1, 22, 300, "22", CONTO), riga(2, 10, 50, "10", CONTO)});
    vendita(1, 1, "20/04/2024", {riga(1, 22, 123.45, "22", CONTO)});
    vendita(3, 2, "15/05/2024", {riga(1, 22, 1000, "22", CONTO)}, "S");
    REC_DETTAGLIO autofattura = rigaAcquisto(1, 22, 200);
    autofattura.CONTO_VENDITE = CONTO;
    acquisto(12, 1, "12/05/2024", ROSSI, "R", {autofattura});
    vendita(7, 1, "10/06/2024", {riga(1, 22, 50, "22", CONTO)}, "I", 7);

    struct Cifre {
        double iva = 0;
        double iva22 = 0;
        double split = 0;
        double imponibile22 = 0;
        // "VAT due / of it at 22 % / split payment / taxable at 22 %", to the cent
        std::string testi() const
        {
            const auto n = [](double x) { return QString::number(std::round(x * 100) / 100, 'f', 2); };
            return QStringList{n(iva), n(iva22), n(split), n(imponibile22)}.join(QLatin1Char('/')).toStdString();
        }
    };
    const std::string attese = "131.16/126.16/220.00/1573.45";

    for (const std::optional<double> conto : {std::optional<double>(), std::optional<double>(CONTO)}) {
        SCOPED_TRACE(conto ? "the register of the account" : "the printed register");
        Cifre c;
        for (const dati::FileRegistroVendite& f : registro(dati::SEZIONALE_TUTTI, conto).file) {
            for (std::size_t k = 0; k < std::size_t(dati::COLONNE_ALIQUOTE); ++k) {
                c.iva += f.periodo.IVA[k];
                if (std::abs(f.colonne[k] - 22) < 0.0001) {
                    c.iva22 += f.periodo.IVA[k];
                    c.imponibile22 += f.periodo.IMPONIBILE[k];
                }
            }
            c.split += f.periodo.IVA[dati::IMPORTI_REGISTRO::INDEDUCIBILI];
            EXPECT_NEAR(f.periodo.IMPONIBILE[dati::IMPORTI_REGISTRO::INDEDUCIBILI], 0, 1e-9);
        }
        EXPECT_EQ(c.testi(), attese);
    }

    {
        SCOPED_TRACE("the CSV");
        FileCsv csv;
        dati::SCRIVI_REGISTRO_CSV(dati::SCANSIONE_REGISTRO_CSV(g("01/04/2024"), g("30/06/2024")), csv);
        const QStringList righe = QString::fromStdString(csv.bytes()).split(QStringLiteral("\r\n"));
        ASSERT_GE(righe.size(), 3);
        const QStringList titoli = righe.first().split(QLatin1Char(';'));
        const QStringList totali = righe[righe.size() - 2].split(QLatin1Char(';'));
        ASSERT_EQ(totali.size(), 17) << "the totals line as the header, but the codes";
        const auto numero = [](QString t) { return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        Cifre c;
        for (int k = 0; k < titoli.size() && k < totali.size(); ++k) {
            if (titoli[k].startsWith(QStringLiteral("IVA ")))
                c.iva += numero(totali[k]);
        }
        c.iva22 = numero(totali[titoli.indexOf(QStringLiteral("IVA 22,00%"))]);
        c.imponibile22 = numero(totali[titoli.indexOf(QStringLiteral("Imp. 22,00%"))]);
        c.split = numero(totali[titoli.indexOf(QStringLiteral("Split payment"))]);
        EXPECT_EQ(c.testi(), attese);
        // the split-payment invoice's line: its taxable at its rate, its VAT apart
        const auto split = std::find_if(righe.begin(), righe.end(),
                                        [](const QString& r) { return r.contains(QStringLiteral(";15/05/2024;")); });
        ASSERT_NE(split, righe.end());
        const QStringList campi = split->split(QLatin1Char(';'));
        EXPECT_EQ(campi.value(titoli.indexOf(QStringLiteral("Imp. 22,00%"))), QStringLiteral("1000,00"));
        EXPECT_EQ(campi.value(titoli.indexOf(QStringLiteral("IVA 22,00%"))), QString());
        EXPECT_EQ(campi.value(titoli.indexOf(QStringLiteral("Split payment"))), QStringLiteral("220,00"));
    }

    {
        SCOPED_TRACE("the settlement");
        const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(g("01/04/2024"), g("30/06/2024"));
        Cifre c;
        c.iva = dati::TOTALI_LIQUIDAZIONE(r).ivaVendite;
        for (int n = 1; n <= dati::NUMERO_FILE_VENDITE; ++n) {
            const double segno = n == dati::FILE_NOTE_CREDITO ? -1 : 1;
            for (const REC_ARTICOLO& riga : r.veniva(n).righe()) {
                if (std::abs(RIGA_IVA::ALIQUOTA(riga) - 22) < 0.0001) {
                    c.iva22 += segno * RIGA_IVA::IVA(riga);
                    c.imponibile22 += segno * RIGA_IVA::IMPONIBILE(riga);
                }
                if (n <= dati::FILE_SCONTRINI)
                    c.split += segno * RIGA_IVA::IVA_INDEDUCIBILE(riga);
            }
        }
        EXPECT_EQ(c.testi(), attese);
    }
}

// The credit notes chosen alone, or the deposits' invoices, are numbered by
// their count in the section, the documents before the period counted. (The
// self-invoice sections always print: their work files were just written.)
TEST_F(RegistroVendite, ChosenCreditNotesAreNumberedByTheirCount)
{
    vendita(7, 7, "10/01/2024", {riga(1, 22, 10)}, "I", 7);
    vendita(7, 9, "10/05/2024", {riga(1, 22, 50)}, "I", 7);
    EXPECT_EQ(file(registro(dati::SEZIONE_NOTE_CREDITO)), QStringList{"7 : 2"});
    EXPECT_EQ(file(registro(dati::SEZIONALE_TUTTI)), (QStringList{"7 : 9", "8 : ", "9 : "}));
}

// Six rates in one section: the sixth finds no column, its amounts stay in the
// document's total and the totals' only.
TEST_F(RegistroVendite, ASixthRateOfASectionFindsNoColumn)
{
    int n = 0;
    for (double aliquota : {4.0, 5.0, 10.0, 22.0, 24.0, 7.0})
        vendita(3, ++n, "10/04/2024", {riga(1, aliquota, 100)});
    const dati::RegistroVendite r = registro(3);
    const dati::FileRegistroVendite& f = r.file.at(0);
    EXPECT_EQ(tabella(f.righe.back().importi), (QStringList{"107.00", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(f.periodo), (QStringList{"672.00", "100.00/4.00", "100.00/5.00", "100.00/10.00",
                                               "100.00/22.00", "100.00/24.00", "-", "-"}));
}

// A document the totals refuse, or a damaged lines file, stops the register:
// no register prints it as zeros.
TEST_F(RegistroVendite, ADocumentThatCannotBeTotalledStopsTheRegister)
{
    std::vector<REC_DETTAGLIO> sei;
    int n = 0;
    for (double aliquota : {4.0, 5.0, 10.0, 22.0, 24.0, 7.0})
        sei.push_back(riga(++n, aliquota, 100));
    vendita(3, 1, "10/04/2024", sei);
    EXPECT_THROW(registro(3), TotaliRifiutati);

    vendita(2, 1, "10/04/2024", {riga(1, 22, 100)});
    QFile righe(files::joinPath(files::joinPath(registri::cartellaAnno(ANNO), CARTELLE_VENDITE[2]), "1.DTT"));
    ASSERT_TRUE(righe.open(QIODevice::Append));
    righe.write("XYZ");
    righe.close();
    EXPECT_THROW(registro(2), files::FileError);
}

// The register of one revenue account: a document counts only its lines on
// the account; one of the period with none is not printed but holds its place,
// one before the period is carried whatever its total.
TEST_F(RegistroVendite, TheRegisterOfOneAccountCountsItsLinesOnly)
{
    vendita(7, 1, "10/01/2024", {riga(1, 10, 40, "", 12.0004)}, "I", 7);
    vendita(7, 2, "10/04/2024", {riga(1, 22, 100, "", 12.0003), riga(2, 10, 50, "", 12.0004)}, "I", 7);
    vendita(7, 3, "11/04/2024", {riga(1, 10, 50, "", 12.0004)}, "I", 7);
    vendita(7, 4, "12/04/2024", {riga(1, 4, 10, "", 12.00035)}, "I", 7);

    const dati::RegistroVendite r = registro(dati::SEZIONE_NOTE_CREDITO, 12.0003);
    EXPECT_EQ(file(r), QStringList{"7 : 2,(3),3"});
    const dati::FileRegistroVendite& f = r.file[0];
    EXPECT_EQ(tabella(f.righe[0].importi), (QStringList{"-122.00", "-100.00/-22.00", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(tabella(f.righe[2].importi), (QStringList{"-10.40", "-", "-10.00/-0.40", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(f.conRiporto());
    EXPECT_EQ(file(registro(dati::SEZIONE_NOTE_CREDITO, 0)), QStringList{"7 : (2),(3),(4)"});
}

} // namespace test_registro_vendite
