/*
 * Builds an editor for a code table from one row of the member table. The constructor makes the
 * key box and the boxes the row lists, and binds each to its member of REC_TABELLA; the overridden
 * methods then give the base editor the archive, the key check and the moves between boxes and
 * record. The file edited is not fixed at construction: tabella() works it out from MODO_SCELTA at
 * each call, so that global has to hold its value while the editor is in use. The editor keeps a
 * reference to its row, not a copy.
 */
#include "masterdata/UTAB_CODICI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "masterdata/UKIT_UTILIZZI.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

const QString PAGINA_CODICI = QStringLiteral("6");

// A text field as wide as its longest text, within the form's width.
int larghezza(int caratteri)
{
    // 4 characters give 48, raised to 50; 20 give 192; 240 give 2172, cut to 520.
    return std::clamp(caratteri * 9 + 12, 50, 520);
}

} // namespace

const std::vector<MembroTabella>& MEMBRI_TABELLE()
{
    // Built at the first call and kept until the program ends, so the references the editors hold
    // into it stay valid. The closing booleans of a row are, in order, the lookup on leaving
    // STR240, the IBAN check and the single write per CONFERMA; those left out are false.
    static const std::vector<MembroTabella> membri = {
        {"FTAB_VARIE",
         {{QStringLiteral("TIPPAG.TAB"), QStringLiteral("Codici modalità di pagamento")},
          {QStringLiteral("TIPDOC.TAB"), QStringLiteral("Codici tipo documento")},
          {QStringLiteral("CONDPAG.TAB"), QStringLiteral("Codici condizioni di pagamento")},
          {QStringLiteral("REGIMI.TAB"), QStringLiteral("Codici regimi fiscali")}},
         QStringLiteral("Codice"), 4,
         {{Colonna::STR240, QStringLiteral("Descrizione"), 40}},
         PAGINA_CODICI, true},
        {"FTAB_NOTE",
         {{QStringLiteral("NOTE.TAB"), QStringLiteral("Note varie ricorrenti")}},
         QStringLiteral("Codice della nota"), 20,
         {{Colonna::STR250, QStringLiteral("Nota (MAX 250)"), 250, ui::TextCase::AsTyped, true}},
         PAGINA_CODICI},
        {"FTAB_RESP_TRASPORTO",
         {{QStringLiteral("RESPTRA.TAB"), QStringLiteral("Responsabile del trasporto")}},
         QStringLiteral("Descrizione"), 30, {}, PAGINA_CODICI},
        {"FTAB_ASPETTO_BENI",
         {{QStringLiteral("ASPBENI.TAB"), QStringLiteral("Aspetto esteriore dei beni")}},
         QStringLiteral("Descrizione"), 50, {}, PAGINA_CODICI},
        {"FTAB_VETTORI",
         {{QStringLiteral("VETTORI.TAB"), QStringLiteral("Vettori")}},
         QStringLiteral("Vettore"), 80, {}, QStringLiteral("4")},
        {"FTAB_FASI_LAVORAZIONE",
         {{QStringLiteral("FASILAV.TAB"), QStringLiteral("Fasi di produzione della birra")}},
         QStringLiteral("Descrizione"), 70, {}, QStringLiteral("1")},
        {"FTAB_NATURA",
         {{QStringLiteral("NATURA.TAB"), QStringLiteral("Natura operazioni con aliquota IVA a zero")}},
         QStringLiteral("Codice"), 4,
         {{Colonna::STR240, QStringLiteral("Descrizione"), 240}},
         PAGINA_CODICI, true},
        {"FTAB_CC_AZIENDA",
         {{QStringLiteral("CCAZIENDA.TAB"), QStringLiteral("Conti Correnti Aziendali")}},
         QStringLiteral("Codice IBAN"), 27,
         {{Colonna::STR240, QStringLiteral("Codice BIC"), 11, ui::TextCase::Upper},
          {Colonna::STR250, QStringLiteral("Descrizione"), 100}},
         QStringLiteral("2"), true, true, true},
        {"FTAB_VUOTI",
         {{QStringLiteral("VUOTI.TAB"), QStringLiteral("Tabella dei Vuoti a rendere")}},
         QStringLiteral("Codice del vuoto a rendere"), 20,
         {{Colonna::DOUBL1, QStringLiteral("Importo cauzione del vuoto a rendere"), 2},
          {Colonna::STR240, QStringLiteral("Descrizione del vuoto a rendere"), 100}},
         QStringLiteral("1"), true},
    };
    return membri;
}

// Members for columns the row does not list stay null, so code using STR240, STR250, DOUBL1 or
// DOUBL2 must test them first.
TFTAB_CODICI::TFTAB_CODICI(const MembroTabella& membro)
    : TFEDITORE_TABELLA(QString::fromLatin1(membro.form), TABELLA, membro.paginaManuale)
    , m_membro(membro)
{
    // A first title only: prepara() replaces it with that of the file chosen by MODO_SCELTA.
    setWindowTitle(membro.tabelle.front().titolo);
    STR200 = campi().text("STR200", membro.etichettaChiave, larghezza(membro.lunghezzaChiave), 0,
                          ui::TextCase::Upper);
    m_legame.testo(STR200, &REC_TABELLA::STR200, membro.lunghezzaChiave);
    m_campi.push_back(STR200);
    collegaChiave(STR200);

    for (const CampoTabella& c : membro.campi) {
        switch (c.colonna) {
        case Colonna::STR240:
            STR240 = campi().text("STR240", c.etichetta, larghezza(c.misura), 0, c.lettere);
            m_legame.testo(STR240, &REC_TABELLA::STR240, c.misura);
            m_campi.push_back(STR240);
            break;
        case Colonna::STR250:
            // A note becomes a multi-line box, which is no QLineEdit: hence STR250 is a plain
            // QWidget pointer and svuotaCampi() tries both kinds. The letter case of the row is
            // not applied to it.
            if (c.nota) {
                ui::MemoEdit* nota = campi().memo("STR250", c.etichetta, 480, 90, c.misura);
                m_legame.testo(nota, &REC_TABELLA::STR250, c.misura);
                STR250 = nota;
            } else {
                ui::TextEdit* testo = campi().text("STR250", c.etichetta, larghezza(c.misura), 0, c.lettere);
                m_legame.testo(testo, &REC_TABELLA::STR250, c.misura);
                STR250 = testo;
            }
            m_campi.push_back(STR250);
            break;
        case Colonna::DOUBL1:
        case Colonna::DOUBL2: {
            const bool primo = c.colonna == Colonna::DOUBL1;
            ui::NumberEdit* numero = campi().number(primo ? "DOUBL1" : "DOUBL2", c.etichetta, 120);
            // Captured by value, since the binding calls the function long after this loop has
            // ended.
            const std::size_t k = primo ? 0 : 1;
            m_legame.numero(numero, [k](REC_TABELLA& r) -> double& { return r.DOUBL[k]; }, c.misura,
                            LegameRecord<REC_TABELLA>::Decimali::Automatici);
            (primo ? DOUBL1 : DOUBL2) = numero;
            m_campi.push_back(numero);
            break;
        }
        }
    }
    // Possible only after the loop, which creates STR240 if the row lists it.
    if (membro.cercaLasciandoStr240 && STR240)
        collegaControlloChiave(STR240);

    // A copy, so that BCONF can close the tab order without joining the fields svuotaCampi()
    // empties.
    std::vector<QWidget*> ordine = m_campi;
    ordine.push_back(BCONF);
    ui::setFocusOrder(ordine);
}

const FileTabella& TFTAB_CODICI::tabella() const
{
    const auto quante = static_cast<std::int32_t>(m_membro.tabelle.size());
    if (quante == 1)
        return m_membro.tabelle.front();
    // MODO_SCELTA counts from 1 and is held within the list: with the four files of FTAB_VARIE, 0
    // gives TIPPAG.TAB, 3 gives CONDPAG.TAB and 9 gives REGIMI.TAB. A row needs at least one file
    // for this to work.
    return m_membro.tabelle[static_cast<std::size_t>(std::clamp(MODO_SCELTA, 1, quante) - 1)];
}

void TFTAB_CODICI::prepara()
{
    setWindowTitle(tabella().titolo);
}

ArchivioChiavi<REC_TABELLA> TFTAB_CODICI::archivio() const
{
    // The path is composed at each call, so it follows the table chosen now.
    return {files::joinPath(CARTELLA_DATI_GEN, tabella().file),
            [](const REC_TABELLA& r, const REC_TABELLA& chiave) { return dati::CHIAVE_TABELLA_UGUALE(1, r, chiave); },
            [](const QString& percorso, const REC_TABELLA& nuova) { return dati::INSERISCI_TABELLA(1, percorso, nuova); }};
}

// The key as typed, filled with blanks, must not sort below "0": an empty key, or
// one beginning with a blank, "-", "." or "/", is refused.
bool TFTAB_CODICI::chiaveAccettata(REC_TABELLA& riga)
{
    riga.STR200.setText(STR200->text());
    riga.STR200.fillBlanks();
    // Compared as unsigned, or a letter with a byte above 127 could count as negative and be
    // refused. This refusal shows no message here, unlike that of the IBAN.
    if (static_cast<unsigned char>(riga.STR200.bytes().front()) < '0')
        return false;
    if (m_membro.controllaIban && !CONTROLLA_IBAN(STR200->text())) {
        ui::information(QStringLiteral("CODICE IBAN ERRATO"));
        return false;
    }
    return true;
}

bool TFTAB_CODICI::componi(REC_TABELLA& riga)
{
    m_legame.compila(riga);
    return true;
}

void TFTAB_CODICI::mostra(const REC_TABELLA& riga)
{
    m_legame.mostra(riga);
}

void TFTAB_CODICI::svuotaCampi()
{
    // Goes by the widget's kind, not by the column, so a new kind of field that is neither a line
    // edit nor a plain text edit would keep its old content.
    for (QWidget* campo : m_campi) {
        if (auto* riga = qobject_cast<QLineEdit*>(campo))
            riga->clear();
        else if (auto* nota = qobject_cast<QPlainTextEdit*>(campo))
            nota->clear();
    }
}

QString TFTAB_CODICI::messaggioChiaveOccupata(const REC_TABELLA& altra) const
{
    return MESSAGGIO_GIA_PRESENTE(altra.STR200.text());
}

void TFTAB_CODICI::dopoSalvataggio()
{
    // Of the rows above, only FTAB_CC_AZIENDA asks for this.
    if (m_membro.unaScritturaPerConferma)
        setUntouched(true);
}

bool TFTAB_CODICI::cancellazioneConfermata(const REC_TABELLA& riga)
{
    // The file name tells the search which table the code belongs to, so renaming a file in the
    // member table affects this check too.
    return NESSUN_UTILIZZO([&] { return CODICE_IN_USO(tabella().file, riga); }, MESSAGGIO_CODICE_IN_USO);
}

void MOSTRA_TAB_CODICI(const MembroTabella& membro)
{
    // The form keeps a reference to the row, so the caller must pass one that outlives it, as
    // those of MEMBRI_TABELLE() do.
    ui::Form::instance<TFTAB_CODICI>(QString::fromLatin1(membro.form), membro).showModal();
}
