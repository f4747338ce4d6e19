#include "masterdata/UTAB_TIPI_BIRRA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/StringGrid.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const MembroTabella TIPI_BIRRA = {
    "FTAB_TIPI_BIRRA",
    {{QStringLiteral("TIPIBIRRA.TAB"), QStringLiteral("Tipi di birra da produrre")}},
    QStringLiteral("Tipo di birra"),
    50,
    {{Colonna::DOUBL1, QStringLiteral("Grado Plato"), 1}, {Colonna::DOUBL2, QStringLiteral("Grado alcolico"), 3}},
    QStringLiteral("1"),
};

// A phase is scheduled when its days are above this.
constexpr double GIORNI_MINIMI = 0.0001;
// A days cell takes no character once it holds more than 9.
constexpr int LUNGHEZZA_GIORNI = 10;

QString fasiDiLavorazione()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("FASILAV.TAB"));
}

QString fileDiLavoro()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("FASILAV.APP"));
}

} // namespace

QString PERCORSO_FASI_TIPO_BIRRA(std::int32_t id)
{
    return FILE_FASI(id);
}

QString PERCORSO_RICETTA_TIPO_BIRRA(std::int32_t id)
{
    return FILE_RICETTA(id);
}

TFTAB_TIPI_BIRRA::TFTAB_TIPI_BIRRA()
    : TFTAB_CODICI(TIPI_BIRRA)
{
    auto* nota = new QLabel(QStringLiteral("Indicare i giorni che devono trascorrere dalla data della cotta per ogni "
                                           "fase di lavorazione, se prevista"),
                            this);
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    STGRID->setFixedSize(700, 320);
    campi().layout()->addRow(nota);
    campi().layout()->addRow(STGRID);

    m_griglia.emplace(STGRID,
                      std::vector<ColonnaGriglia<REC_TABELLA>>{
                          colonnaFissa<REC_TABELLA>(QStringLiteral("Fase di produzione"), 600,
                                                    [](const REC_TABELLA& r) { return r.STR200.text().trimmed(); }),
                          colonnaNumero<REC_TABELLA>(QStringLiteral("Dopo giorni"), 70,
                                                     [](REC_TABELLA& r) -> double& { return r.DOUBL[0]; }, 1)},
                      LUNGHEZZA_GIORNI, BCONF);
    ui::setFocusOrder({DOUBL2, STGRID, BCONF});
}

ArchivioChiavi<REC_TABELLA> TFTAB_TIPI_BIRRA::archivio() const
{
    ArchivioChiavi<REC_TABELLA> tipi = TFTAB_CODICI::archivio();
    tipi.mantieneId = true; // its schedule and its recipe are named after it
    return tipi;
}

void TFTAB_TIPI_BIRRA::preparaFasi(const std::vector<REC_TABELLA>& programma)
{
    protetto([&] {
        std::vector<REC_TABELLA> fasi =
            files::RecordFile<REC_TABELLA>(fasiDiLavorazione(), files::RecordFileBase::IfMissing::Create).readAll();
        for (REC_TABELLA& fase : fasi) {
            fase.DOUBL[0] = 0;
            // A phase is matched by its text as stored, byte for byte.
            const auto programmata = std::find_if(programma.begin(), programma.end(), [&](const REC_TABELLA& p) {
                return p.DOUBL[0] > 0 && p.STR200.bytes() == fase.STR200.bytes();
            });
            if (programmata != programma.end())
                fase.DOUBL[0] = programmata->DOUBL[0];
        }
        files::writeRecords(fileDiLavoro(), fasi);
        m_griglia->carica(fileDiLavoro());
    });
}

void TFTAB_TIPI_BIRRA::svuotaCampi()
{
    TFTAB_CODICI::svuotaCampi();
    preparaFasi({});
}

// The days typed before the type was found give way to its own schedule.
void TFTAB_TIPI_BIRRA::mostra(const REC_TABELLA& riga)
{
    TFTAB_CODICI::mostra(riga);
    std::vector<REC_TABELLA> programma;
    protetto([&] { programma = files::readRecords<REC_TABELLA>(PERCORSO_FASI_TIPO_BIRRA(dati::idOf(riga))); });
    preparaFasi(programma);
}

// The schedule: the phases of the work file with days, in its order.
FileCollegati<REC_TABELLA> TFTAB_TIPI_BIRRA::fileCollegati()
{
    return [](const REC_TABELLA& scritto, std::int32_t) {
        std::vector<REC_TABELLA> programma = files::readRecords<REC_TABELLA>(fileDiLavoro());
        std::erase_if(programma, [](const REC_TABELLA& fase) { return fase.DOUBL[0] <= GIORNI_MINIMI; });
        files::writeRecords(PERCORSO_FASI_TIPO_BIRRA(dati::idOf(scritto)), programma);
    };
}

// A type created later with the same id starts with no phases and no recipe.
std::function<void(std::int32_t)> TFTAB_TIPI_BIRRA::fileCollegatiCancellati()
{
    return [](std::int32_t id) {
        files::writeRecords(PERCORSO_FASI_TIPO_BIRRA(id), std::vector<REC_TABELLA>{});
        files::writeRecords(PERCORSO_RICETTA_TIPO_BIRRA(id), std::vector<REC_ARTICOLO>{});
    };
}

void MOSTRA_TAB_TIPI_BIRRA()
{
    ui::Form::instance<TFTAB_TIPI_BIRRA>().showModal();
}
