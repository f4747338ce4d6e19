/*
 * Takes one service slot through its states, empty, filled, replaced and emptied again, and checks
 * at each the answer or the exception naming the slot. The slot is shared by all the steps, so
 * their order matters.
 */
#include "core/USERVIZI.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

namespace {

Servizio<QString(std::int32_t, const QString&)> DESCRIVI{"DESCRIVI"};

} // namespace

TEST(Servizi, ACallReachesTheInstalledRoutineAndAMissingOneIsNamed)
{
    EXPECT_FALSE(DESCRIVI.installato());
    try {
        DESCRIVI(1, QStringLiteral("x"));
        FAIL() << "a service nobody installed must not answer";
    } catch (const ServizioMancante& e) {
        EXPECT_STREQ(e.what(), "service not installed: DESCRIVI");
    }

    DESCRIVI.registra([](std::int32_t id, const QString& testo) { return testo + QString::number(id); });
    EXPECT_EQ(DESCRIVI(7, QStringLiteral("lotto ")), QStringLiteral("lotto 7"));

    DESCRIVI.registra([](std::int32_t, const QString&) { return QStringLiteral("altra"); });
    EXPECT_EQ(DESCRIVI(7, QStringLiteral("lotto ")), QStringLiteral("altra")) << "the last installed answers";

    // An empty routine puts the slot back in its first state: the call throws again.
    DESCRIVI.registra({});
    EXPECT_THROW(DESCRIVI(1, QString()), ServizioMancante);
}
