#pragma once

// The form base of a list of documents to tick: a period (Label2, DALLADATA,
// "al ", ALLADATA), the party filter when the form has one (BLISTA, the party
// picked in the list picker shown in FILTRO, "TUTTI" for all), the check list
// ELENCO with "Tutti" and "Nessuno", CONFERMA, Abbandona and Info. The list is
// built again when the focus leaves ALLADATA or a party is picked, only when the
// period or the party differs from those of the list shown, so the ticks stay
// while they do not.
// A form gives its listing (`elenca`: the rows, the listing file beside them
// rewritten, item i record i) and its confirmation, which reads the ticked
// records of that file (`spuntati`) so that it works on what the user saw.

#include "core/URICERCA_PERIODO.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

class TFELENCO_SPUNTE : public ui::Form {
public:
    QLabel* Label2;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    QPushButton* BLISTA = nullptr; // none without a party filter
    ui::TextEdit* FILTRO = nullptr;
    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void ALLADATAExit();
    void BLISTAClick();
    virtual void BCONFClick() = 0;
    void BABBANDONAClick();

protected:
    // `filtra` is the caption of BLISTA, empty for a form without a party
    // filter; `pagina` the manual page of Info, asked at each click (none: the
    // click does nothing).
    TFELENCO_SPUNTE(const QString& nome, const QString& filtra, std::function<QString()> pagina);

    // The rows of the documents of the period and party (0: all), their records
    // written into the listing file in the same order. A file that fails throws
    // files::FileError: the error box, and no list.
    virtual QStringList elenca(const Periodo& periodo, std::int32_t ditta) = 0;
    // After a period that fails its check, the focus on DALLADATA; else it
    // stays on the date that does not read.
    virtual bool fuocoSulPrimoGiorno() const { return true; }

    // The period proposed (from `dal` to today), every party, the list built.
    void PROPONI_PERIODO(const QDate& dal);
    // The period typed: none when a date does not read (the focus on it) or
    // the end comes before the start.
    std::optional<Periodo> CONTROLLA_PERIODO() const;
    // The list built again when the party or a date differs from the list shown.
    void CARICA_ELENCO();
    // Every party again, the list forgotten and built again, the focus on DALLADATA.
    void AZZERA_FILTRO();
    // CONFERMA's checks: the period, then something ticked ("Selezionare almeno
    // un documento", the focus on the list).
    bool PRONTO_PER_CONFERMA();
    // Something ticked; else "Selezionare almeno un documento", the focus on the list.
    bool QUALCUNO_SPUNTATO();

    // The ticked items' records of the listing file, in list order.
    template <class R>
    std::vector<R> spuntati(const QString& file) const
    {
        const std::vector<R> elencati = files::readRecords<R>(file);
        std::vector<R> scelti;
        const int righe = std::min(ELENCO->count(), static_cast<int>(elencati.size()));
        for (int i = 0; i < righe; ++i) {
            if (ELENCO->isChecked(i))
                scelti.push_back(elencati[static_cast<std::size_t>(i)]);
        }
        return scelti;
    }

private:
    struct Elencati {
        std::int32_t ditta = 0;
        double dal = 0;
        double al = 0;
    };
    std::int32_t m_ditta = 0;           // the party filter; 0 all
    std::optional<Elencati> m_elencati; // what the list shown was built for; none forces a rebuild
};
