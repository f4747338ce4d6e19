#pragma once

// The three searches of "Incassi fatture": the payments received in a period
// ("Ricerca incassi"), the invoices marked paid whose payments do not make
// their total ("Ricerca le fatture saldate in difetto ") and the invoices not
// marked paid ("Ricerca le fatture non saldate"). Each over a period from 1
// January of this year to today, of one customer or all, writing its CSV into
// the temporary folder and showing its list in the preview
// (sales/UKIT_RICERCA_INCASSI finds, writes and draws).

#include "core/URICERCA_PERIODO.h"
#include "sales/UKIT_RICERCA_INCASSI.h"

#include <cstdint>
#include <vector>

class QPushButton;

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

// What the three share: the customer filter "Filtra per cliente" with FILTRO
// showing "TUTTI" or the customer, back to "TUTTI" after each search (a search
// that keeps it says so in its dopoRicerca(): the SDI data of the issued
// invoices, einvoice/USDI_PROSPETTO_INVIATE).
class TFRICERCA_INCASSI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    QPushButton* BLISTA;
    ui::TextEdit* FILTRO;

    void BLISTAClick();

protected:
    // `pulsante` the text of BLISTA, `pagina` the manual's page of Info (none: no Info).
    TFRICERCA_INCASSI(const char* nomeForm, const QString& titolo, const QString& nomeCsv,
                      const QString& etichettaDal, const QString& pulsante = QStringLiteral("Filtra per cliente"),
                      const QString& pagina = QStringLiteral("21"));
    // The search's own settings, the filter's button saying `pulsante`.
    TFRICERCA_INCASSI(Impostazioni impostazioni, const QString& pulsante);

    std::int32_t cliente() const { return m_cliente; }
    void azzera() override;
    // After a search: every customer again (and no note), the focus on DALLADATA.
    void dopoRicerca() override;
    // A customer chosen.
    virtual void clienteScelto() {}

private:
    std::int32_t m_cliente = 0;
};

// A search of the payments of the period, of documents registered from
// DALLAFATTURA on (moved back to the period's start when later), of a mode or
// all ("TUTTI"), whose note holds the words of DESCOD: the sales invoices' and
// the purchase documents'. A search gives its captions and what it finds.
class TFRICERCA_PAGAMENTI : public TFRICERCA_INCASSI {
    Q_OBJECT
public:
    ui::DateEdit* DALLAFATTURA;
    ui::RadioGroup* TIPORD;
    ui::TextEdit* DESCOD;

    // The payments of the last search.
    const dati::IncassiTrovati& trovati() const { return m_trovati; }

protected:
    struct Etichette {
        const char* nomeForm;
        QString titolo;
        QString nomeCsv;
        QString dal;         // before DALLADATA
        QString dallaFattura; // before DALLAFATTURA
        QString pulsante;     // BLISTA
        QString pagina;       // the manual's page of Info; none: no Info
    };
    explicit TFRICERCA_PAGAMENTI(const Etichette& etichette);

    void FormShow() override;
    bool leggiCriteri() override;
    void azzera() override;

    const dati::CriteriIncassi& criteri() const { return m_criteri; }

    dati::IncassiTrovati m_trovati;

private:
    dati::CriteriIncassi m_criteri;
};

// "Ricerca incassi": the payments of the sales invoices.
class TFFAT_INCASSI_RICERCA : public TFRICERCA_PAGAMENTI {
    Q_OBJECT
public:
    TFFAT_INCASSI_RICERCA();

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// The two searches of invoices; a CONFERMA after a search does nothing until a
// date is typed into, a customer chosen or the form shown again.
class TFRICERCA_FATTURE_INCASSI : public TFRICERCA_INCASSI {
    Q_OBJECT
public:
    // The invoices of the last search.
    const std::vector<REC_DOCUMENTO>& fatture() const { return m_fatture; }

protected:
    TFRICERCA_FATTURE_INCASSI(const char* nomeForm, const QString& titolo, const QString& nomeCsv);

    virtual dati::FattureCercate cercate() const = 0;

    void FormShow() override;
    bool daCercare() const override { return !m_fatto; }
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override;
    void clienteScelto() override { m_fatto = false; }

private:
    QString m_titolo;
    bool m_fatto = false;
    std::vector<REC_DOCUMENTO> m_fatture;
};

class TFFAT_INCASSI_SALDATI_IN_DIFETTO : public TFRICERCA_FATTURE_INCASSI {
    Q_OBJECT
public:
    TFFAT_INCASSI_SALDATI_IN_DIFETTO();

protected:
    dati::FattureCercate cercate() const override { return dati::FattureCercate::SALDATE_IN_DIFETTO; }
};

class TFFAT_INCASSI_NON_SALDATI : public TFRICERCA_FATTURE_INCASSI {
    Q_OBJECT
public:
    TFFAT_INCASSI_NON_SALDATI();

    // "Solo le fatture scadute" (0), "Tutte le fatture" (1).
    ui::RadioGroup* STATOP;

protected:
    dati::FattureCercate cercate() const override;
};

// "RIC_INCASSI.CSV", "RIC_FATT_SALDATE_IN_DIFETTO.CSV", "RIC_FATT_NON_SALDATE.CSV"
// of the temporary folder.
QString PERCORSO_RIC_INCASSI_CSV();
QString PERCORSO_RIC_SALDATE_IN_DIFETTO_CSV();
QString PERCORSO_RIC_NON_SALDATE_CSV();

void MOSTRA_FAT_INCASSI_RICERCA();
void MOSTRA_FAT_INCASSI_SALDATI_IN_DIFETTO();
void MOSTRA_FAT_INCASSI_NON_SALDATI();
