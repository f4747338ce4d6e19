#pragma once

// What a document that travels with its goods shows and keeps in its general
// data: how it travels (carrier, port, appearance of the goods, each offering
// its table), and, on its summary page, the packages and the weights, counted
// from its lines on request ("Calcola colli e pesi", CALCOLA_COLLI_PESI), and
// the date and time the transport starts. The accompanying invoice and the
// delivery of set-aside orders place them on their pages.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UKIT_RECORD.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QFormLayout;
class QPushButton;
class QWidget;
namespace ui {
class DateEdit;
class Form;
class NumberEdit;
class TextEdit;
} // namespace ui

// The pick-up time typed as HH:MM, as a fraction of the day; none when unreadable.
std::optional<double> ORA_RITIRO_DIGITATA(const QString& testo);
// A pick-up time as the summaries show it: "HH:MM:SS", "  :  " when none.
QString TESTO_ORA_RITIRO(double frazione);

class CampiTrasporto {
public:
    // The four rows added to a column of a form.
    explicit CampiTrasporto(QFormLayout* colonna);

    QComboBox* AMEZZO;
    QComboBox* TPORTO;
    QComboBox* ASPBEN;
    QComboBox* VETTOR;

    // A new document: the entries of the tables offered (transport
    // responsibility, goods appearance, carriers; "FRANCO" and "ASSEGNATO"), nothing chosen.
    void AZZERA(const QStringList& mezzi, const QStringList& aspetti, const QStringList& vettori);
    void MOSTRA(const REC_DATI_DOCUMENTO& dati);
    void LEGGI(REC_DATI_DOCUMENTO& dati);

private:
    LegameRecord<REC_DATI_DOCUMENTO> m_legame;
};

class CampiSpedizione {
public:
    // The fields in a column of their own on `pagina`, whose layout the caller places.
    CampiSpedizione(ui::Form& form, QWidget* pagina, const QString& didascaliaData);

    QWidget* campi;
    QFormLayout* colonna; // for the caller's own rows after these
    ui::TextEdit* NUMCOL;
    ui::NumberEdit* PESOLO;
    ui::NumberEdit* PESONE;
    QPushButton* BCONTA;
    ui::DateEdit* DATSPE;
    ui::TextEdit* ORASPE;

    // A new document: nothing counted, the transport starting on `data` at the present time.
    void AZZERA(const QString& data);
    // A stored document as it was saved.
    void MOSTRA(const REC_DATI_DOCUMENTO& dati);
    // The fields into the general data: an unreadable date is 0 (the field shows
    // "00/00/0000"), an unreadable time 0 with the focus on it.
    void LEGGI(REC_DATI_DOCUMENTO& dati);
    // The packages and weights of TEMP "DETTAGLI.DAT" into the fields that get one above 0.
    void BCONTAClick();

private:
    LegameRecord<REC_DATI_DOCUMENTO> m_legame;
};

// Where the goods go, on the page of the customer: the destination lines
// printed (`DESTIN`, editable, with the button that chooses it), the delivery
// address of the e-invoice (`EDESTIN`, read only), the customer's three
// category discounts and the advance payment, and the product grid's button.
class CampiDestinazione {
public:
    struct Didascalie {
        QString destinazione;
        QString scelta;
        QString resa;
    };
    // The rows added to a column of `pagina`; the form connects the buttons.
    CampiDestinazione(QFormLayout* colonna, QWidget* pagina, const Didascalie& didascalie);

    QPlainTextEdit* DESTIN;
    QPushButton* BDESTIN;
    QPlainTextEdit* EDESTIN;
    ui::NumberEdit* SCONTB;
    ui::NumberEdit* SCONTA;
    ui::NumberEdit* SCONTE;
    QCheckBox* PAGANT;
    QPushButton* BGRIGLIA;

    // A new document: no destination, no discount.
    void AZZERA();
    // A stored document as it was saved: its discounts (0 shown as 0), its
    // destination lines that are not empty, its delivery address.
    void MOSTRA(const REC_DATI_DOCUMENTO& salvati);
    // The destination into the general data, each line cut to its field, and
    // with `conSconti` the discounts and the advance payment.
    void LEGGI(REC_DATI_DOCUMENTO& dati, bool conSconti = true);
    // A customer's discounts from his seat, blank when 0.
    void MOSTRA_SCONTI(const REC_SEDE& sede);
    void MOSTRA_LUOGO(const dati::LuogoConsegna& luogo);

private:
    LegameRecord<REC_DATI_DOCUMENTO> m_sconti;
};
