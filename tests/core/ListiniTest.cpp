// The names of the price-list files: which category names a new category may
// take, and which stored names have a list at all.

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* categoria;
    bool ammessa;  // as a new category
    const char* file; // its general list in DATI_GEN, or none
};

TEST(Listini, ACategoryNamesItsListOnlyWhenNoPartOfItLeadsOutOfTheDataFolder)
{
    CARTELLA_DATI_GEN = QStringLiteral("/dati/DATI_GEN");
    const Caso casi[] = {
        {"BAR", true, "LISTINO_BAR_G.DAT"},
        {"RIST2", true, "LISTINO_RIST2_G.DAT"},
        {"ABCDEFGHIJ0123456789", true, "LISTINO_ABCDEFGHIJ0123456789_G.DAT"},
        {"ABCDEFGHIJ01234567890", false, "LISTINO_ABCDEFGHIJ01234567890_G.DAT"},
        {"bar", false, "LISTINO_bar_G.DAT"},
        {"  BAR  ", false, "LISTINO_BAR_G.DAT"},
        {"BAR PUB", false, "LISTINO_BAR PUB_G.DAT"},
        {"B-R", false, "LISTINO_B-R_G.DAT"},
        {"", false, nullptr},
        {"   ", false, nullptr},
        {"B/R", false, nullptr},
        {"B\\R", false, nullptr},
        {"C:", false, nullptr},
        {"..", false, nullptr},
        {"A..B", false, nullptr},
        {"A\tB", false, nullptr},
    };
    for (const Caso& caso : casi) {
        const QString categoria = QString::fromLatin1(caso.categoria);
        EXPECT_EQ(listini::CATEGORIA_AMMESSA(categoria), caso.ammessa) << caso.categoria;
        const auto percorso = listini::PERCORSO_LISTINO_CATEGORIA(categoria);
        if (caso.file)
            EXPECT_EQ(percorso.value_or(QString()), QStringLiteral("/dati/DATI_GEN/") + QLatin1String(caso.file))
                << caso.categoria;
        else
            EXPECT_FALSE(percorso) << caso.categoria;
    }
    EXPECT_EQ(listini::PERCORSO_LISTINO_CLIENTE(37), QStringLiteral("/dati/DATI_GEN/LISTINO_37.DAT"));
}

} // namespace
