#include "masterdata/UTAB_CN.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UTAB_TIPI_BIRRA.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <functional>

#include <string>
#include <vector>

using files::joinPath;

namespace {

const QString CODICE_GIA_UTILIZZATO_CN = QStringLiteral("Il nuovo codice non può essere già utilizzato");
const QString PAROLA_CONFERMA_CN = QStringLiteral("SI");
constexpr int LUNGHEZZA_CODICE_CN = 20;
// Journals and documents of earlier years keep the old code.
constexpr int PRIMO_ANNO = 2014;

// The registers of the main warehouse whose document lines are renamed, in this
// order ("TASSE" holds no lines of articles).
const QStringList REGISTRI_PRINCIPALE = {
    QStringLiteral("ORDINI"),        QStringLiteral("XAB"),          QStringLiteral("DDT"),
    QStringLiteral("NOTE_CONS"),     QStringLiteral("FATTURE_XD"),   QStringLiteral("FATTURE_ACC"),
    QStringLiteral("FATTURE_DDT"),   QStringLiteral("FATTURE_XAB"),  QStringLiteral("RICEVUTE"),
    QStringLiteral("SCONTRINI"),     QStringLiteral("NOTE_CREDITO"), QStringLiteral("ACQ_DIFFERITE"),
    QStringLiteral("PRO_FORMA"),     QStringLiteral("FATTURE_IMM"),  QStringLiteral("ACQ_CARDDT"),
    QStringLiteral("ACQ_CARFAT"),    QStringLiteral("ACQ_CARALT"),   QStringLiteral("ACQ_NOTE_CRED"),
    QStringLiteral("ACQ_DIVERSI"),
};

struct Codici {
    std::string vecchio;   // trimmed, as stored
    ShortString<20> nuovo; // filled with blanks
};

// The files of a folder, found by name whatever its case. The folder is listed
// once, so the many names that may be missing (customers without a list of their
// own, documents without lines) are looked up without going to the disk.
class FilePresenti {
public:
    explicit FilePresenti(const QString& cartella)
    {
        for (const QString& nome : files::listFolder(cartella))
            m_nomi.insert(nome.toUpper());
    }
    bool contiene(const QString& percorso) const
    {
        return m_nomi.contains(percorso.mid(percorso.lastIndexOf(QLatin1Char('/')) + 1).toUpper());
    }

private:
    QSet<QString> m_nomi;
};

// A file whose records carry the code where they stand: one unit of work of its
// own, under the lock its writers take.
template <class R>
void ricodificaFile(const QString& percorso, const QString& blocco, const Codici& c)
{
    BloccoFile b(blocco);
    files::UnitOfWork unita;
    files::RecordFile<R> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    dati::ricodifica(f, c.vecchio, c.nuovo);
    unita.commit();
}

// The files of the rows of a table of DATI_GEN, which its editor writes under
// the table's lock: held across them all.
template <class R>
void ricodificaDaTabella(const QString& tabella, const std::function<QString(const REC_TABELLA&)>& file,
                         const FilePresenti& presenti, const Codici& c)
{
    const QString percorso = joinPath(CARTELLA_DATI_GEN, tabella);
    if (!presenti.contiene(percorso))
        return;
    BloccoFile blocco(percorso);
    for (const REC_TABELLA& riga : files::readRecords<REC_TABELLA>(percorso)) {
        const QString p = file(riga);
        if (presenti.contiene(p))
            ricodificaFile<R>(p, percorso, c);
    }
}

// The general list of each category, then each party's own list.
void ricodificaListini(const FilePresenti& presenti, const Codici& c)
{
    const auto listino = [&](const QString& p) {
        if (presenti.contiene(p))
            ricodificaFile<REC_DETTAGLIO>(p, p, c);
    };
    for (const REC_TABELLA& categoria :
         files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB")))) {
        if (const auto p = listini::PERCORSO_LISTINO_CATEGORIA(categoria.STR200.text()))
            listino(*p);
    }
    for (const REC_DITTA& ditta : files::readRecords<REC_DITTA>(joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"))))
        listino(listini::PERCORSO_LISTINO_CLIENTE(ditta.ID));
}

// The lines of every document of a register of the year, under the register's
// lock, under which a registration writes them.
void ricodificaRegistro(const QString& cartella, const Codici& c)
{
    const FilePresenti presenti(cartella);
    const QString registro = joinPath(cartella, NOME_REGISTRO);
    if (!presenti.contiene(registro))
        return;
    BloccoFile blocco(registro);
    for (const REC_DOCUMENTO& documento : files::readRecords<REC_DOCUMENTO>(registro)) {
        const QString righe = joinPath(cartella, QStringLiteral("%1.DTT").arg(documento.ID));
        if (presenti.contiene(righe))
            ricodificaFile<REC_DETTAGLIO>(righe, registro, c);
    }
}

// The raw materials of each brew of the year, each file under its own lock.
void ricodificaCotte(const QString& cartellaAnno, const Codici& c)
{
    const QString cartella = joinPath(cartellaAnno, QStringLiteral("PRODUZIONI"));
    const FilePresenti presenti(cartella);
    const QString elenco = joinPath(cartella, QStringLiteral("COTTE.DAT"));
    if (!presenti.contiene(elenco))
        return;
    for (const REC_ARTICOLO& cotta : files::readRecords<REC_ARTICOLO>(elenco)) {
        const QString righe = joinPath(cartella, QStringLiteral("%1.CTT").arg(cotta.ID));
        if (presenti.contiene(righe))
            ricodificaFile<REC_ARTICOLO>(righe, righe, c);
    }
}

// The year folders from 2014 to the current year, created when missing; none for
// a year the system does not keep.
std::vector<std::pair<QString, std::optional<QString>>> anni()
{
    std::vector<std::pair<QString, std::optional<QString>>> out;
    for (int anno = PRIMO_ANNO; anno <= QDate::currentDate().year(); ++anno) {
        std::optional<QString> cartella;
        if (IMPOSTA_ANNO(files::dayCountFromDate(QDate(anno, 1, 1))))
            cartella = CARTELLA_ANNO;
        out.emplace_back(QString::number(anno), cartella);
    }
    return out;
}

// The shop, the van sales, every deposit of the table, the goods set aside for
// orders, and the main warehouse last.
std::vector<REC_DITTA> depositi()
{
    std::vector<REC_DITTA> elenco = dati::CREA_ELENCO_MAGAZZINI();
    files::RecordFile<REC_DITTA> lavoro(joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB")));
    for (const REC_DITTA& d : {dati::DEPOSITO_FISSO(CODICE_DEPOSITO::ORDINI, "MAGAZZINO ORDINI DA EVADERE"),
                               dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE")}) {
        lavoro.append(d);
        elenco.push_back(d);
    }
    return elenco;
}

// A deposit's stock lots, then year by year its journal and the lines of its
// registers (for the main warehouse, first those of the brews).
void ricodificaDeposito(std::int32_t d, const std::vector<std::pair<QString, std::optional<QString>>>& anniDaFare,
                        const FilePresenti& magazzino, const Codici& c)
{
    if (const QString giacenze = FILE_GIACENZE(d); magazzino.contiene(giacenze))
        dati::RICODIFICA_GIACENZE(giacenze, c.vecchio, c.nuovo);
    for (const auto& [anno, cartella] : anniDaFare) {
        if (const QString giornale = FILE_MOVIMENTI(anno, d); magazzino.contiene(giornale))
            dati::RICODIFICA_MOVIMENTI(giornale, c.vecchio, c.nuovo);
        if (!cartella)
            continue;
        if (d != CODICE_DEPOSITO::PRINCIPALE) {
            for (const char* registro : {"FATTURE_ACC_", "DDT_"})
                ricodificaRegistro(joinPath(*cartella, QLatin1String(registro) + QString::number(d)), c);
            continue;
        }
        ricodificaCotte(*cartella, c);
        for (const QString& registro : REGISTRI_PRINCIPALE)
            ricodificaRegistro(joinPath(*cartella, registro), c);
    }
}

// The article first, in one unit with its default line, the compositions of the
// packs and the note of the renaming under way, all written under the article
// file's lock: the new code is the article's before any other file is touched,
// and the old one stays the renaming's until it ends. None, with nothing
// written, when the new code is taken.
std::optional<REC_TABELLA> ricodificaArticolo(const REC_ARTICOLO& articolo, const FilePresenti& composizioni,
                                              const Codici& c)
{
    REC_ARTICOLO ricodificato = articolo;
    ricodificato.CODICE = c.nuovo;
    std::optional<REC_TABELLA> cambio;
    const FileCollegati<REC_ARTICOLO> collegati = [&](const REC_ARTICOLO& scritto, std::int32_t) {
        files::RecordFile<REC_DETTAGLIO> descrizione(FILE_DESCRIZIONE(scritto.ID),
                                                     files::RecordFileBase::IfMissing::ReadEmpty);
        if (descrizione.count() > 0) {
            REC_DETTAGLIO riga = descrizione.read(0);
            riga.CODICE = c.nuovo;
            descrizione.write(0, riga);
        }
        std::vector<std::int32_t> confezioni;
        {
            files::RecordFile<REC_ARTICOLO> codifiche(FILE_CODIFICHE());
            const auto tutti = codifiche.view();
            for (std::size_t i = 0; i < tutti.size(); ++i) {
                if (tutti[i].TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
                    confezioni.push_back(tutti[i].ID);
            }
        }
        for (const std::int32_t id : confezioni) {
            if (composizioni.contiene(FILE_COMPOSIZIONE(id))) {
                files::RecordFile<REC_ARTICOLO> f(FILE_COMPOSIZIONE(id), files::RecordFileBase::IfMissing::ReadEmpty);
                dati::ricodifica(f, c.vecchio, c.nuovo);
            }
        }
        REC_TABELLA nota = dati::nuovo<REC_TABELLA>();
        nota.STR200.setText(QString::fromStdString(c.vecchio));
        nota.STR240.setText(c.nuovo.text());
        nota.CHIRIF = scritto.ID;
        cambio = dati::INSERISCI_TABELLA(1, FILE_CAMBI_CODICE(), nota);
    };
    if (SALVA_IN_ARCHIVIO<REC_ARTICOLO>(ARCHIVIO_CODIFICHE(), ricodificato, articolo, collegati).chiaveOccupata)
        return std::nullopt;
    return cambio;
}

// The note of the renaming the article is under, when it holds the note's new
// code: the renaming stopped half way.
std::optional<REC_TABELLA> cambioDa(const REC_ARTICOLO& articolo)
{
    for (const REC_TABELLA& cambio : CAMBI_CODICE_IN_CORSO()) {
        if (cambio.CHIRIF == articolo.ID && cambio.STR240.trimmedBytes() == articolo.CODICE.trimmedBytes())
            return cambio;
    }
    return std::nullopt;
}

// Every file holds the new code: the old one is free again.
void concludi(const REC_TABELLA& cambio)
{
    ESEGUI_IN_UNITA(QStringLiteral("CAMBIO DI NOMENCLATURA"), [&] {
        BloccoFile blocco(FILE_CODIFICHE());
        dati::cancellaPerId<REC_TABELLA>(FILE_CAMBI_CODICE(), cambio.ID);
    });
}

} // namespace

bool CAMBIA_CODICE_ARTICOLO(const REC_ARTICOLO& articolo, const QString& nuovoCodice)
{
    Codici c;
    c.nuovo.setText(nuovoCodice.trimmed());
    c.nuovo.fillBlanks();

    // The files of DATI_GEN and of the stock folder, each folder listed once.
    const FilePresenti datiGen(CARTELLA_DATI_GEN);
    std::optional<REC_TABELLA> cambio = cambioDa(articolo);
    if (cambio) {
        // Only the renaming that stopped is finished: no other begins before it.
        if (articolo.CODICE.trimmedBytes() != c.nuovo.trimmedBytes())
            return false;
        c.vecchio = std::string(cambio->STR200.trimmedBytes());
    } else {
        c.vecchio = std::string(articolo.CODICE.trimmedBytes());
        cambio = ricodificaArticolo(articolo, datiGen, c);
        if (!cambio)
            return false;
    }
    ricodificaListini(datiGen, c);
    const auto anniDaFare = anni();
    const FilePresenti magazzino(CARTELLA_MAGAZZINO);
    for (const REC_DITTA& d : depositi())
        ricodificaDeposito(d.INTER1, anniDaFare, magazzino, c);
    ricodificaDaTabella<REC_ARTICOLO>(
        QStringLiteral("TIPIBIRRA.TAB"), [](const REC_TABELLA& tipo) { return PERCORSO_RICETTA_TIPO_BIRRA(tipo.ID); },
        datiGen, c);
    ricodificaDaTabella<REC_DETTAGLIO>(
        QStringLiteral("RICORSIVE.TAB"),
        [](const REC_TABELLA& spesa) { return joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1.SPR").arg(spesa.ID)); },
        datiGen, c);
    concludi(*cambio);
    return true;
}

TFTAB_CN::TFTAB_CN()
    : Form(QStringLiteral("FTAB_CN"))
{
    setWindowTitle(QStringLiteral("Cambio di Nomenclatura"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    Label1 = ui::named(
        new QLabel(QStringLiteral("Il nuovo codice sostituirà il precedente in TUTTI gli archivi del gestionale"), this),
        "Label1");
    Label2 = ui::named(
        new QLabel(QStringLiteral("se confermato LASCIARE TERMINARE L'OPERAZIONE che potrebbe essere prolungata"), this),
        "Label2");
    colonna->addWidget(Label1);
    colonna->addWidget(Label2);

    auto* layout = new QFormLayout;
    colonna->addLayout(layout);
    ui::FieldColumn c(layout);
    VECCHIO = c.text("VECCHIO", QStringLiteral("Precedente codice del prodotto da cambiare"), 200, LUNGHEZZA_CODICE_CN,
                     ui::TextCase::Upper);
    BCODICE = PULSANTE_CAMPO(this, "BCODICE", QStringLiteral("..."));
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    TABDESCOD = c.add(CASELLA_DESCRIZIONE(this, "TABDESCOD", 420), "TABDESCOD", QString());
    NUOVO = c.text("NUOVO", QStringLiteral("NUOVO CODICE da attribuire"), 200, LUNGHEZZA_CODICE_CN, ui::TextCase::Upper);
    ECONF = c.text("ECONF", QStringLiteral("Digita \"SI\" per confermare il CAMBIO di NOMENCLATURA"), 40, 2,
                   ui::TextCase::Upper);
    LCANC = ui::named(qobject_cast<QLabel*>(layout->labelForField(ECONF)), "LCANC");

    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(), {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                               ui::Focus::ByTab}}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    ui::setFocusOrder({VECCHIO, NUOVO, ECONF, BABBANDONA});

    ui::onExit(VECCHIO, [this] { VECCHIOExit(); });
    ui::onExit(NUOVO, [this] { NUOVOExit(); });
    ui::onExit(ECONF, [this] { ECONFExit(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
}

void TFTAB_CN::FormShow()
{
    setUntouched(true);
    m_articolo.reset();
    m_cambio.reset();
    for (ui::TextEdit* campo : {VECCHIO, TABDESCOD, NUOVO, ECONF})
        campo->clear();
    VECCHIO->setFocus();
}

namespace {

QString descrizioneArticolo(const REC_ARTICOLO& a)
{
    return a.DESCRIZIONE.text().trimmed() + QStringLiteral(" - ") + a.UNITA_MISURA.text().trimmed();
}

} // namespace

void TFTAB_CN::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(FILE_CODIFICHE()) || ID_SCELTO < 0)
            return;
        if (const auto scelto = dati::cercaId<REC_ARTICOLO>(FILE_CODIFICHE(), ID_SCELTO)) {
            VECCHIO->setText(scelto->CODICE.text().trimmed());
            TABDESCOD->setText(descrizioneArticolo(*scelto));
        }
    });
    VECCHIO->setFocus();
}

bool TFTAB_CN::controllaVecchio()
{
    m_articolo.reset();
    m_cambio.reset();
    OPERAZIONE_PROTETTA([this] {
        const QString vecchio = VECCHIO->text().trimmed();
        m_articolo = ARTICOLO_CON_CODICE(vecchio);
        if (m_articolo) {
            m_cambio = cambioDa(*m_articolo);
            return;
        }
        for (const REC_TABELLA& cambio : CAMBI_CODICE_IN_CORSO()) {
            if (cambio.STR200.text().trimmed() != vecchio)
                continue;
            const auto articolo = dati::cercaId<REC_ARTICOLO>(FILE_CODIFICHE(), cambio.CHIRIF);
            if (articolo && articolo->CODICE.trimmedBytes() == cambio.STR240.trimmedBytes()) {
                m_articolo = articolo;
                m_cambio = cambio;
                return;
            }
        }
    });
    if (m_articolo)
        TABDESCOD->setText(descrizioneArticolo(*m_articolo));
    return m_articolo.has_value();
}

bool TFTAB_CN::controllaNuovo()
{
    const QString nuovo = NUOVO->text().trimmed();
    if (nuovo.isEmpty())
        return false;
    if (m_cambio) {
        const QString vecchio = m_cambio->STR200.text().trimmed();
        const QString daFinire = m_cambio->STR240.text().trimmed();
        if (VECCHIO->text().trimmed() == vecchio && nuovo == daFinire)
            return true;
        ui::information(QStringLiteral("Il cambio di nomenclatura di %1 in %2 non è terminato: ripeterlo con gli "
                                       "stessi codici")
                            .arg(vecchio, daFinire));
        return false;
    }
    bool occupato = true;
    if (!OPERAZIONE_PROTETTA([&] { occupato = ARTICOLO_CON_CODICE(nuovo).has_value(); }))
        return false;
    if (occupato)
        ui::information(CODICE_GIA_UTILIZZATO_CN);
    return !occupato;
}

void TFTAB_CN::VECCHIOExit()
{
    if (!untouched() && !controllaVecchio())
        BCODICEClick();
}

void TFTAB_CN::NUOVOExit()
{
    if (!untouched() && !controllaNuovo())
        NUOVO->setFocus();
}

void TFTAB_CN::ECONFExit()
{
    if (ECONF->text() != PAROLA_CONFERMA_CN || untouched()) {
        ECONF->setFocus();
        return;
    }
    if (controllaVecchio() && controllaNuovo())
        cambiaNomenclatura();
}

// A file that fails stops the work where it is: the article and every file
// done hold the new code, and the same codes typed again finish it.
void TFTAB_CN::cambiaNomenclatura()
{
    setUntouched(true);
    bool fatto = false;
    try {
        const ui::WaitCursor clessidra;
        fatto = CAMBIA_CODICE_ARTICOLO(*m_articolo, NUOVO->text());
    } catch (const files::FileError& e) {
        const QString annullamento = files::UnitOfWork::undoFailure();
        ui::runtimeError(annullamento.isEmpty() ? e.message() : annullamento);
        ECONF->clear();
        ECONF->setFocus();
        return;
    }
    if (!fatto) {
        // another workstation gave the new code to an article meanwhile
        ui::information(CODICE_GIA_UTILIZZATO_CN);
        NUOVO->setFocus();
        return;
    }
    accept();
}

void MOSTRA_TAB_CN()
{
    ui::Form::instance<TFTAB_CN>().showModal();
}
