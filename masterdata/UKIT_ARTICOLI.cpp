/*
 * Looks up, checks, saves and deletes articles, and serves the editor fields that refer to other
 * tables. Checks made on leaving a field search by the typed code or account, while the list
 * buttons get an id in ID_SCELTO and read the row again from its file. Saving and deleting both go
 * through ARCHIVIO_CODIFICHE, with the article's own files written by a callback inside the same
 * operation. Two globals carry results between forms: ARTICOLO_NUOVO, the article handed back, and
 * DA_MENU, which tells an editor how it was opened.
 */
#include "masterdata/UKIT_ARTICOLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_UTILIZZI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QPushButton>

#include <QLineEdit>

#include <string_view>
#include <vector>

QString PERCORSO_COPIA_CODIFICHE()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB"));
}

QString PERCORSO_DATI_GEN(const QString& file)
{
    return files::joinPath(CARTELLA_DATI_GEN, file);
}

std::vector<REC_ARTICOLO> ARTICOLI_DELLA_CLASSE(std::int32_t classe)
{
    std::vector<REC_ARTICOLO> articoli =
        files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::Create).readAll();
    std::erase_if(articoli, [classe](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO != classe; });
    return articoli;
}

// Must run before SCEGLI_ARTICOLO_DELLA_CLASSE, which lists this copy; articles changed later
// appear in the list only after another call.
void PREPARA_COPIA_CODIFICHE(std::int32_t classe)
{
    files::writeRecords(PERCORSO_COPIA_CODIFICHE(), ARTICOLI_DELLA_CLASSE(classe));
}

std::optional<REC_ARTICOLO> ARTICOLO_CON_CODICE(const QString& codice)
{
    // A blank record with only the code filled serves as the search key.
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE.setText(codice);
    const auto s = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE());
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

bool CODICE_ARTICOLO_ACCETTATO(const QString& codice, std::int32_t classe)
{
    // The buffer takes the code even when it is refused below. An empty code becomes 20 blanks,
    // and a blank sorts below "0", so it is refused; "0" padded to 20 is longer than "0" and
    // passes.
    ARTICOLO_NUOVO.CODICE.setText(codice.leftJustified(20, u' '));
    // Compared as stored: a code that sorts below "0" would sort before every
    // article, and "+" marks the lines typed by hand in documents.
    if (ARTICOLO_NUOVO.CODICE.bytes() < std::string_view("0"))
        return false;
    const auto esistente = ARTICOLO_CON_CODICE(codice);
    // An existing article of the same class passes, since its code may have been typed to modify
    // it; a real duplicate is refused at the save.
    if (esistente && esistente->TIPO_ARTICOLO != classe) {
        ui::information(CODICE_GIA_UTILIZZATO);
        return false;
    }
    return true;
}

bool CODICE_ARTICOLO_LIBERO(const REC_ARTICOLO& articolo, bool cancellazione, bool soloGiacenze)
{
    return NESSUN_UTILIZZO([&] { return ARTICOLO_IN_USO(articolo.CODICE.text(), soloGiacenze); },
                           [&](const QString& dove) { return MESSAGGIO_ARTICOLO_IN_USO(dove, cancellazione); });
}

QString FILE_CAMBI_CODICE()
{
    return PERCORSO_DATI_GEN(QStringLiteral("CAMBI_CODICE.TAB"));
}

std::vector<REC_TABELLA> CAMBI_CODICE_IN_CORSO()
{
    return files::readRecords<REC_TABELLA>(FILE_CAMBI_CODICE());
}

ArchivioChiavi<REC_ARTICOLO> ARCHIVIO_CODIFICHE()
{
    ArchivioChiavi<REC_ARTICOLO> archivio;
    archivio.percorso = FILE_CODIFICHE();
    // Trimmed on both sides, so a code padded to 20 matches the same code typed short.
    archivio.stessaChiave = [](const REC_ARTICOLO& r, const REC_ARTICOLO& chiave) {
        return r.CODICE.trimmedBytes() == chiave.CODICE.trimmedBytes();
    };
    archivio.inserisci = [](const QString& percorso, const REC_ARTICOLO& nuovo) {
        return dati::INSERISCI_PER_CODICE(percorso, nuovo);
    };
    // Documents, price lists and packs find an article by code, but its default
    // line and composition are named after its id.
    archivio.mantieneId = true;
    // Covers a code that stessaChiave can no longer find, the article having already taken its new
    // one. With a row of STR200 "A1", STR240 "B1" and CHIRIF 7, the key "A1" yields article 7
    // although its CODICE is "B1". If article 7 is no longer in the file, nothing is returned and
    // this check does not reserve the code.
    archivio.chiaveRiservata = [](const REC_ARTICOLO& chiave) -> std::optional<REC_ARTICOLO> {
        for (const REC_TABELLA& cambio : CAMBI_CODICE_IN_CORSO()) {
            if (cambio.STR200.trimmedBytes() == chiave.CODICE.trimmedBytes())
                return dati::cercaId<REC_ARTICOLO>(FILE_CODIFICHE(), cambio.CHIRIF);
        }
        return std::nullopt;
    };
    return archivio;
}

// `riga` comes by value: the fields not assigned here keep what the editor put in them, while
// those copied from the article override it. RIEMPI changes its argument, hence the copy of
// `scritto`.
REC_DETTAGLIO RIGA_PREDEFINITA(const REC_ARTICOLO& scritto, REC_DETTAGLIO riga)
{
    REC_ARTICOLO a = scritto;
    dati::RIEMPI(a);
    riga.ID = a.ID;
    riga.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    riga.TIPO_DOC_ORIGINE = a.TIPO_MOVIMENTO;
    riga.CODICE = a.CODICE;
    riga.ORIGINE = a.TIPO_BIRRA;
    riga.DESCRIZIONE = a.DESCRIZIONE;
    riga.EAN13 = a.EAN13;
    riga.UNITA_MISURA = a.UNITA_MISURA;
    return riga;
}

EsitoArchivio<REC_ARTICOLO> SALVA_ARTICOLO(const REC_ARTICOLO& articolo, const REC_DETTAGLIO& riga,
                                           const std::optional<REC_ARTICOLO>& precedente,
                                           const FileCollegati<REC_ARTICOLO>& altri)
{
    // The file name needs the id of the article as written, so the default line is built in this
    // callback and not before the save. The further files come after it. `altri` is tested because
    // calling an empty std::function throws.
    const FileCollegati<REC_ARTICOLO> collegati = [&](const REC_ARTICOLO& scritto, std::int32_t idPrecedente) {
        files::writeRecords(FILE_DESCRIZIONE(scritto.ID),
                            std::vector<REC_DETTAGLIO>{RIGA_PREDEFINITA(scritto, riga)});
        if (altri)
            altri(scritto, idPrecedente);
    };
    return SALVA_IN_ARCHIVIO(ARCHIVIO_CODIFICHE(), articolo, precedente, collegati);
}

void CANCELLA_ARTICOLO(std::int32_t id, const std::function<void(std::int32_t id)>& altri)
{
    // Same order as in the save: the default line first, then the further files, all named after
    // the deleted id.
    CANCELLA_DA_ARCHIVIO(ARCHIVIO_CODIFICHE(), id, [&](std::int32_t cancellato) {
        files::writeRecords(FILE_DESCRIZIONE(cancellato), std::vector<REC_DETTAGLIO>{});
        if (altri)
            altri(cancellato);
    });
}

std::optional<REC_TABELLA> RIGA_CON_CODICE(const QString& file, const QString& codice)
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.STR200.setText(codice);
    const auto s = dati::CERCA_TABELLA(1, chiave, PERCORSO_DATI_GEN(file));
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

std::optional<REC_TABELLA> VERIFICA_CODICE_TABELLA(const QString& file, const QLineEdit* campo,
                                                   QLineEdit* descrizione)
{
    const auto riga = RIGA_CON_CODICE(file, campo->text());
    // On a failed lookup the typed code stays in the field; VERIFICA_CONTO instead empties its
    // field.
    descrizione->setText(riga ? riga->STR240.text().trimmed() : NESSUNA_CORRISPONDENZA);
    return riga;
}

double VERIFICA_CONTO(const QString& file, ui::NumberEdit* campo, QLineEdit* descrizione)
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    // Accounts are compared at 4 decimals, the same precision SCEGLI_CONTO writes into the field:
    // 12.34567 typed is searched as 12.3457. Search 2 goes with a key in DOUBL[0], search 1 with
    // one in STR200.
    chiave.DOUBL[0] = numeri::ARROTONDA(numeri::TESTO_A_REALE(campo->plainText(), 5), 4);
    const auto s = dati::CERCA_TABELLA(2, chiave, PERCORSO_DATI_GEN(file));
    if (!s.trovato) {
        descrizione->setText(NESSUN_PIANO_DEI_CONTI);
        campo->clear();
        return 0;
    }
    descrizione->setText(s.trovato->record.STR200.text().trimmed());
    // Returns the rounded number that was searched, not the text as typed.
    return chiave.DOUBL[0];
}

std::optional<std::optional<REC_TABELLA>> SCEGLI_RIGA_TABELLA(const QString& file)
{
    const QString percorso = PERCORSO_DATI_GEN(file);
    if (!SCEGLI_DA_ELENCO(percorso) || ID_SCELTO < 0)
        return std::nullopt;
    // The result is wrapped in the outer optional even when it is empty, which is how a row that
    // has gone differs from no pick at all.
    return dati::cercaId<REC_TABELLA>(percorso, ID_SCELTO);
}

bool SCEGLI_CODICE_TABELLA(const QString& file, QLineEdit* campo)
{
    // Stays false when nothing is picked or the operation fails, with the field's text kept, and
    // also when the row has gone, with the field emptied.
    bool messa = false;
    OPERAZIONE_PROTETTA([&] {
        if (const auto scelta = SCEGLI_RIGA_TABELLA(file)) {
            campo->setText(*scelta ? (*scelta)->STR200.text().trimmed() : QString());
            messa = scelta->has_value();
        }
    });
    // Outside the protected operation, so the focus returns to the field after a failure too.
    campo->setFocus();
    return messa;
}

void SCEGLI_CONTO(const QString& file, ui::NumberEdit* campo, QLineEdit* descrizione)
{
    OPERAZIONE_PROTETTA([&] {
        if (const auto scelta = SCEGLI_RIGA_TABELLA(file)) {
            if (*scelta) {
                campo->setText(numeri::FORMATTA_NUMERO(0, 4, (*scelta)->DOUBL[0]));
                descrizione->setText((*scelta)->STR200.text().trimmed());
            } else
                campo->clear();
        }
    });
    campo->setFocus();
}

std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO_DELLA_CLASSE()
{
    std::optional<REC_ARTICOLO> scelto;
    OPERAZIONE_PROTETTA([&] {
        // The list shows the work copy, but the id is looked up in the article file: changes made
        // since the copy are picked up, and an article deleted meanwhile gives none.
        if (SCEGLI_DA_ELENCO(PERCORSO_COPIA_CODIFICHE()) && ID_SCELTO >= 0)
            scelto = dati::cercaId<REC_ARTICOLO>(FILE_CODIFICHE(), ID_SCELTO);
    });
    return scelto;
}

void MOSTRA_NUOVA_VOCE(const QString& form)
{
    // With DA_MENU false, a table editor closes after its save instead of emptying itself for
    // another row. The earlier value is put back, not simply true, because the calling form may
    // itself have been opened by another.
    const bool daMenu = DA_MENU;
    DA_MENU = false;
    MOSTRA_FORM(form);
    DA_MENU = daMenu;
}

QPushButton* PULSANTE_CAMPO(QWidget* parent, const char* nome, const QString& testo)
{
    QPushButton* pulsante = ui::makeButton(parent, nome, testo, ui::Focus::None);
    if (testo == QLatin1String("..."))
        pulsante->setFixedWidth(32);
    return pulsante;
}

ui::TextEdit* CASELLA_DESCRIZIONE(QWidget* parent, const char* nome, int larghezza)
{
    auto* box = ui::named(new ui::TextEdit(parent), nome);
    box->setReadOnly(true);
    // Read-only alone would still let the box take the focus and put a stop in the field order.
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(larghezza);
    return box;
}

void SessioneArticolo::inizia()
{
    m_salvato.reset();
    // If the header cannot be read, the prefix keeps its earlier value. The last code proposed is
    // not forgotten here; dimenticaProposta does that.
    OPERAZIONE_PROTETTA([this] { m_prefissoGs1 = dati::CARICA_INTESTAZIONE().LISEAN.text().trimmed(); });
}

void SessioneArticolo::consegna() const
{
    if (m_salvato) {
        ARTICOLO_NUOVO = *m_salvato;
        dati::RIEMPI(ARTICOLO_NUOVO);
    } else {
        // Also clears the code that CODICE_ARTICOLO_ACCETTATO left in the buffer, so the caller
        // does not take an unsaved article for a saved one.
        AZZERA_RECORD(ARTICOLO_NUOVO);
    }
}

std::optional<QString> SessioneArticolo::proposta(const QString& codice)
{
    // Only the last code is remembered: A1 twice gives one proposal, but A1, B1, A1 gives three.
    // An empty code gives none while no code is remembered.
    if (codice == m_codiceProposto)
        return std::nullopt;
    QString barcode = dati::PROPOSTA_EAN13(m_prefissoGs1);
    m_codiceProposto = codice;
    return barcode;
}
