// The delivery place of an accompanying invoice: the default or last operating
// seat of the customer, else the customer itself; the paper lines and the
// e-invoice's delivery fields it fills.

#include "sales/UKIT_ACCOMPAGNATORIA.h"

#include "core/URECORD.h"
#include "platform/files/RecordFile.h"

#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace test_destinazione_accompagnatoria {

// The customer as loading it leaves the buffers: the party's name lines in the
// header, its legal seat's address in the general data.
struct Cliente {
    REC_DOCUMENTO documento = dati::nuovo<REC_DOCUMENTO>();
    REC_DATI_DOCUMENTO generali = dati::nuovo<REC_DATI_DOCUMENTO>();
    REC_SEDE sede = dati::nuovo<REC_SEDE>();
};

// Fills the buffers from two files: the name lines come from the register of parties, the address
// from the legal seat. An id found in neither leaves blank records, and a customer without a legal
// seat file keeps its names with an empty address.
Cliente carica(std::int32_t id)
{
    Cliente c;
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(PERCORSO_DITTE()))
        if (d.ID == id) {
            c.documento.CODICE_DITTA = id;
            c.documento.RAGIONE_SOCIALE = d.RAGSOC.text();
            c.documento.DENOMINAZIONE_2 = d.DENOM2.text();
        }
    if (const auto s = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(id))) {
        c.sede = *s;
        c.generali.INDIRIZZO = s->INDIRI.text();
        c.generali.NUMERO_CIVICO = s->NUMCIV.text();
        // The postcode is cut to five characters here, so the customer's own address reaches the
        // delivery place with a CAP of that length at most.
        c.generali.CAP = s->CODPST.text().left(5);
        c.generali.LOCALITA = s->LOCALI.text();
        c.generali.PROVINCIA = s->PROVIN.text();
        c.generali.NAZIONE = s->NAZION.text();
    }
    return c;
}

class Destinazione : public testing::Test {
protected:
    Destinazione()
    {
        writeRecordFiles(fixturePath(QStringLiteral("destinazione_accompagnatoria.txt")), cartella.path());
    }

    TempFolder cartella;
};

TEST_F(Destinazione, IsTheDefaultOrLastOperatingSeatElseTheCustomer)
{
    struct Caso {
        const char* nome;
        std::int32_t cliente;
        QStringList destinazione;
        QStringList resa;
    };
    // Each destination lists only the lines that have text, so its length varies from two to five,
    // while resa has six places in fixed order: street, number, postcode, town, province, nation.
    // A missing value keeps its place as an empty string, but a missing nation becomes IT, as in
    // the last two cases; SM in the first shows that a given nation is kept.
    const Caso casi[] = {
        {"tre sedi, nessuna predefinita: la terza", 1,
         {"PUNTO VENDITA", "CENTRO", "PIAZZA ALFIERI 4", "14100 ASTI AT", "Tel. 333 7654321"},
         {"PIAZZA ALFIERI", "4", "14100", "ASTI", "AT", "SM"}},
        {"la seconda predefinita: la seconda, non la terza", 2,
         {"DEPOSITO B", "VIA B 2", "20100 MILANO MI"}, {"VIA B", "2", "20100", "MILANO", "MI", "IT"}},
        {"nessun file di sedi: il cliente", 3,
         {"ENOTECA VERDI", "DI LUCA VERDI", "VIA ROMA 1", "14100 ASTI AT", "Tel. 0141 123456 333 1234567"},
         {"VIA ROMA", "1", "14100", "ASTI", "AT", "IT"}},
        {"file di sedi vuoto, cliente senza indirizzo e nazione", 4,
         {"PUB NERI", "10121 TORINO TO"}, {"", "", "10121", "TORINO", "TO", "IT"}},
        {"sede senza nazione e CAP", 5,
         {"CHIOSCO AL LAGO", "LUNGOLAGO", "AVIGLIANA TO"}, {"LUNGOLAGO", "", "", "AVIGLIANA", "TO", "IT"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Cliente cliente = carica(c.cliente);
        const dati::LuogoConsegna luogo = dati::LUOGO_DI_CONSEGNA(cliente.documento, cliente.generali, cliente.sede);
        EXPECT_EQ(luogo.destinazione, c.destinazione);
        EXPECT_EQ(luogo.resa, c.resa);

        // what the page keeps of it, read back as stored
        REC_DATI_DOCUMENTO salvati = cliente.generali;
        // The target is a copy of the customer's general data, so the delivery fields are written
        // into a record that already holds an address, as on the page.
        dati::SCRIVI_DESTINAZIONE(luogo.destinazione, luogo.resa, salvati);
        // The record has a fixed number of destination fields, so the unused ones are skipped
        // before comparing. PUB NERI fills two of them, and the blank rest must not count as
        // lines.
        QStringList righe;
        for (const auto& r : salvati.DESTINAZIONE)
            if (!r.text().isEmpty())
                righe << r.text();
        EXPECT_EQ(righe, c.destinazione);
        EXPECT_EQ((QStringList{salvati.RESA_INDIRIZZO.text(), salvati.RESA_NUMERO_CIVICO.text(),
                               salvati.RESA_CAP.text(), salvati.RESA_LOCALITA.text(),
                               salvati.RESA_PROVINCIA.text(), salvati.RESA_NAZIONE.text()}),
                  c.resa);
    }
}

TEST_F(Destinazione, KeepsEachLineWithinItsField)
{
    // a seat name of 80 and a town of 60 with a postcode: lines of 60 at most
    REC_SEDE sede = dati::nuovo<REC_SEDE>();
    sede.RAGSOC = QString(80, QLatin1Char('N'));
    sede.CODPST = QStringLiteral("14100");
    sede.LOCALI = QString(60, QLatin1Char('L'));
    const dati::LuogoConsegna luogo = dati::LUOGO_DELLA_SEDE(dati::trimmed(sede));
    // The cut falls on the composed line, not on the town alone: "14100 " takes 6 characters, so
    // 54 of the 60 letters L remain. The name of 80 is cut to its first 60.
    EXPECT_EQ(luogo.destinazione, (QStringList{QString(60, QLatin1Char('N')),
                                               (QStringLiteral("14100 ") + QString(60, QLatin1Char('L'))).left(60)}));

    // lines beyond the fifth are dropped; missing ones are blank
    REC_DATI_DOCUMENTO g = dati::nuovo<REC_DATI_DOCUMENTO>();
    // Old values are put in first, so the checks below tell an overwritten field from one that was
    // simply blank all along.
    g.DESTINAZIONE[1] = QStringLiteral("RIGA VECCHIA");
    g.RESA_NAZIONE = QStringLiteral("FR");
    dati::SCRIVI_DESTINAZIONE({"1", "2", "3", "4", "5", "6"}, {"VIA"}, g);
    EXPECT_EQ(g.DESTINAZIONE[1].text(), QStringLiteral("2"));
    EXPECT_EQ(g.DESTINAZIONE[4].text(), QStringLiteral("5"));
    EXPECT_EQ(g.RESA_INDIRIZZO.text(), QStringLiteral("VIA"));
    // Only the street was passed, so the old FR must go. The default nation IT is not applied at
    // this step; it belongs to the building of the place, not to its writing.
    EXPECT_TRUE(g.RESA_NAZIONE.text().isEmpty());
}

} // namespace test_destinazione_accompagnatoria
