// A workstation drawing e-invoice progressives from the data folder it is given,
// printing each on a line of its own.
//
// Usage: progressivo_contender <data folder> <times>

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: progressivo_contender <data folder> <times>\n");
        return 2;
    }
    CARTELLA_BASE = QString::fromLocal8Bit(argv[1]);
    IMPOSTA_CARTELLE_DATI();
    files::UnitOfWork::setJournalFolder(files::joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    const int volte = std::atoi(argv[2]);
    // OK to every wait message after a moment; never takes the file over.
    ui::setMessageHook([](const ui::MessageRequest& r) {
        if (r.kind == ui::MessageKind::Question)
            return ui::Button::No;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return ui::Button::Ok;
    });
    const double data = files::dayCountFromDate(QDate(2026, 3, 1));
    try {
        for (int i = 0; i < volte; ++i)
            std::printf("%s\n", qPrintable(dati::NUOVO_PROGRESSIVO_INVIO(data).trimmed()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
