// The sales VAT register's figures: the self-invoices picked out of the
// purchase registers, and for each section, file by file, the rows of the
// period with their amounts in the rate columns and the totals of the period
// and carried from January.

#include "reports/UKIT_REGISTRO_VENDITE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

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

// A line of one unit at this price and rate.
REC_DETTAGLIO riga(std::int32_t id, double aliquota, double prezzo, const char* codiceIva = "")
{
    return dettaglio(id, QStringLiteral("BIRRA"), 1, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.PERC_DEDUCIBILE = 100;
        r.CODICE_IVA = QString::fromLatin1(codiceIva);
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
            righe = {riga(1, 22, 100)};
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

    TempFolder dati;
};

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

} // namespace test_registro_vendite
