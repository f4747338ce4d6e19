/*
 * Lets the user pick one takings of a year and opens the form that edits or deletes it. The base
 * class TFSCELTA_DOCUMENTO runs the choice; this class supplies the caption, the folder, the list
 * and the text shown for a takings. Showing a takings also rewrites "DETTAGLI.DAT" in the
 * temporary folder with its lines. BCONFClick() reads the choice again, copies it to DOCUMENTO,
 * applies the year limit and only then opens the next form.
 */
#include "sales/UINCASSI_SCEGLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "sales/UKIT_INCASSI.h"

#include <QComboBox>
#include <QLatin1Char>

#include <vector>

namespace incassi_scegli {

// Values of operazione(). They select the caption and the form opened by BCONFClick(), where
// anything but CANCELLA leads to the editor.
constexpr std::int32_t MODIFICA = 1;
constexpr std::int32_t CANCELLA = 2;

// The form's own caption, replaced by the operation's name while one is open.
QString titoloDi(std::int32_t operazione)
{
    switch (operazione) {
    case MODIFICA: return QStringLiteral("Modifica incasso");
    case CANCELLA: return QStringLiteral("Cancella incasso");
    default: return QStringLiteral("Scegli scontrino");
    }
}

QString dettagli(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g, const std::vector<REC_DETTAGLIO>& righe)
{
    QStringList out = {QStringLiteral("Data incasso ") + files::formatDayCount(d.DATA) + QLatin1Char(' ')
                           + MODALITA_PAGAMENTO::TESTO_STAMPA(g.TIPO_ATTO) + QLatin1Char(' ')
                           + numeri::FORMATTA_NUMERO(0, 2, d.SCADENZA_RATA_4),
                       g.NOTE.text()};
    out << dati::RIEPILOGO_INCASSO(righe);
    return out.join(QLatin1Char('\n'));
}

} // namespace incassi_scegli

namespace dati {

QString RIGA_INCASSO(const REC_DOCUMENTO& d)
{
    using numeri::FORMATTA_NUMERO;
    return RIGA_SCELTA(files::formatDayCount(d.DATA) + QStringLiteral(" incasso: ") + FORMATTA_NUMERO(0, 2, d.SCADENZA_RATA_4)
                           + QStringLiteral(" al.IVA ") + FORMATTA_NUMERO(0, 0, d.SCADENZA_RATA_2)
                           + QStringLiteral(" scarico mag. N° ") + QString::number(d.MAGAZZINO_SCARICO)
                           + QStringLiteral(" p.c. ") + FORMATTA_NUMERO(0, 4, d.SCADENZA_RATA_1),
                       d.ID);
}

QStringList ELENCA_INCASSI(const QString& registro)
{
    // the latest first: the register is in date order
    return SCRIVI_ELENCO_DOCUMENTI(
        files::RecordFile<REC_DOCUMENTO>(registro, files::RecordFileBase::IfMissing::ReadEmpty).readAll(), RIGA_INCASSO,
        QStringLiteral("ELENCO_SCONTRINI"));
}

} // namespace dati

TFINCASSI_SCEGLI::TFINCASSI_SCEGLI()
    : TFSCELTA_DOCUMENTO(QStringLiteral("FINCASSI_SCEGLI"), QStringLiteral("ELENCO_SCONTRINI"), dati::RIGA_INCASSO)
{
}

void TFINCASSI_SCEGLI::IMPOSTA_OPERAZIONE()
{
    setWindowTitle(incassi_scegli::titoloDi(operazione()));
}

QString TFINCASSI_SCEGLI::cartella() const
{
    return dati::CARTELLA_INCASSI;
}

QStringList TFINCASSI_SCEGLI::elenca()
{
    return dati::ELENCA_INCASSI(registro());
}

QString TFINCASSI_SCEGLI::dettagli(const REC_DOCUMENTO& incasso, const REC_DATI_DOCUMENTO& dati)
{
    // The lines are trimmed before they are saved, so the temporary file and the summary are made
    // from the same records.
    std::vector<REC_DETTAGLIO> righe =
        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella(), incasso.ID, "DTT"));
    for (REC_DETTAGLIO& r : righe)
        TOGLI_SPAZI_DETTAGLIO(r);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
    // The qualifier is needed: a plain dettagli would find this member instead of the function in
    // incassi_scegli.
    return incassi_scegli::dettagli(incasso, dati, righe);
}

void TFINCASSI_SCEGLI::BCONFClick()
{
    DA_MENU = false;
    // With no valid choice the form stays open, the focus returns to the list and DOCUMENTO is
    // left alone.
    if (!LEGGI_SCELTA()) {
        CELENCO->setFocus();
        return;
    }
    DOCUMENTO = DOCUMENTO_CORRENTE;
    // The limit is inclusive and covers both operations: takings of 2018 stop here with the
    // message, those of 2019 go on.
    if (annoElencato() <= dati::ULTIMO_ANNO_CHIUSO) {
        ui::information(QStringLiteral("L'incasso non può essere modificato"));
        return;
    }
    MOSTRA_FORM(operazione() == incassi_scegli::CANCELLA ? QStringLiteral("FDOC_CANCELLA_TRASPORTO")
                                                          : QStringLiteral("FINCASSI"));
    // a takings modified or deleted shows its new state
    DOPO_CONFERMA(true);
}

void MOSTRA_INCASSI_SCEGLI()
{
    ui::Form::instance<TFINCASSI_SCEGLI>().showModal();
}
