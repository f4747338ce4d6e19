/*
 * Shows the chosen party, waits for "SI" and then removes it from the index and empties its seat
 * files. The summary is built from the globals DITTA and SEDE, which must hold the party before
 * MOSTRA_CANCELLA_DITTA is called. Leaving the ECONF field is what triggers the deletion and
 * closes the form. CANCELLA_DITTA_E_SEDI needs only the id, so it does not depend on the form.
 */
#include "masterdata/UCANCELLA_DITTA.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The party as the user sees it before deleting it: the index record, its legal
// seat and, when its operating seats can be read, each of them on a line.
QString riepilogoDitta(const REC_DITTA& ditta, const REC_SEDE& sede)
{
    // Trimmed copies: the global records the caller passes in are left as they are.
    const REC_DITTA d = dati::trimmed(ditta);
    const REC_SEDE s = dati::trimmed(sede);
    QStringList righe{d.RAGSOC.text(), d.DENOM2.text()};
    if (!CAMPO_VUOTO(d.CODFIS.text()))
        righe << QStringLiteral("codice fiscale: ") + d.CODFIS.text();
    if (!CAMPO_VUOTO(s.COGNPF.text()))
        righe << QStringLiteral("cognome e nome: ") + s.COGNPF.text() + QStringLiteral(" - ") + s.NOMEPF.text();
    righe << QStringLiteral("partita I.V.A.: ") + d.IDPIVA.text() + QLatin1Char(' ') + d.PARIVA.text();
    if (!CAMPO_VUOTO(s.CODELE.text()))
        righe << QStringLiteral("Id. fatt. el.: ") + s.CODELE.text();
    if (!CAMPO_VUOTO(s.INDIRI.text()))
        righe << s.INDIRI.text();
    // The postcode comes from the legal seat, the town and province from the index record.
    righe << UNISCI_TESTI({s.CODPST.text(), d.LOCALI.text(), d.PROVIN.text()});
    const QString telefoni = UNISCI_TESTI({s.TELEFO.text(), s.FAXNUM.text(), s.CELLUL.text()});
    if (!telefoni.isEmpty())
        righe << QStringLiteral("telefono ") + telefoni;
    for (const QString& indirizzo : {s.E_MAIL.text(), s.WEBIND.text(), s.P_E_C_.text()}) {
        if (!CAMPO_VUOTO(indirizzo))
            righe << indirizzo;
    }
    righe << QStringLiteral(" ") << QStringLiteral(" id. %1").arg(d.ID);
    const QString sedi = PERCORSO_SEDI_OPERATIVE(d.ID);
    // The heading depends on the file existing, not on its content: a file without records shows
    // the heading with nothing beneath it.
    if (files::fileExists(sedi)) {
        righe << QStringLiteral(" ----------------------- Altre sedi: ");
        for (const REC_SEDE& operativa : files::readRecords<REC_SEDE>(sedi)) {
            const REC_SEDE o = dati::trimmed(operativa);
            righe << UNISCI_TESTI({o.RAGSOC.text(), o.DENOM2.text(), o.INDIRI.text(), o.CODPST.text(), o.LOCALI.text(),
                            o.PROVIN.text()});
        }
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace

TFCANCELLA_DITTA::TFCANCELLA_DITTA()
    : Form(QStringLiteral("FCANCELLA_DITTA"))
{
    setWindowTitle(QStringLiteral("Cancella ditta"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    // The upper-case mode matters, since ECONFExit compares with "SI" exactly.
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare la ditta"), 40, 2, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());
    RICHNOME = ui::named(new QPlainTextEdit(this), "RICHNOME");
    RICHNOME->setReadOnly(true);
    RICHNOME->setTabChangesFocus(true);
    RICHNOME->setFixedSize(520, 260);
    colonna->addWidget(RICHNOME);
    colonna->addLayout(
        ui::buttonRow(this, {{&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab}}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    // There is no confirm button: leaving the field is the confirmation.
    ui::onExit(ECONF, [this] { ECONFExit(); });
}

void TFCANCELLA_DITTA::FormActivate()
{
    // Emptied first, so that if the summary cannot be built the box does not go on showing the
    // party of an earlier use.
    RICHNOME->clear();
    OPERAZIONE_PROTETTA([this] { RICHNOME->setPlainText(riepilogoDitta(DITTA, SEDE)); });
    ECONF->clear();
    ECONF->setFocus();
}

void TFCANCELLA_DITTA::ECONFExit()
{
    if (ECONF->text() == QStringLiteral("SI")) {
        // The id is copied out of the global, so the deletion works on the value read at this
        // moment.
        const std::int32_t id = DITTA.ID;
        OPERAZIONE_PROTETTA([id] { CANCELLA_DITTA_E_SEDI(id); });
    }
    // Reached with any text, so an accepted form does not tell the caller that the party was
    // deleted.
    accept();
}

void CANCELLA_DITTA_E_SEDI(std::int32_t id)
{
    const ArchivioChiavi<REC_DITTA> ditte{PERCORSO_DITTE()};
    // The seats are emptied inside the callback so that their writes belong to the same unit of
    // work as the removal from the index. Moved after this call, they could fail with the index
    // record already gone.
    CANCELLA_DA_ARCHIVIO(ditte, id, [](std::int32_t cancellata) {
        // The files stay, empty: whatever still names the party finds no seat.
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(cancellata), std::vector<REC_SEDE>{});
        files::writeRecords(PERCORSO_SEDE_LEGALE(cancellata), std::vector<REC_SEDE>{});
    });
}

void MOSTRA_CANCELLA_DITTA()
{
    ui::Form::instance<TFCANCELLA_DITTA>().showModal();
}
