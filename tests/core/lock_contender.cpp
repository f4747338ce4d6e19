// A workstation for the lock test: takes the lock of a data file again and again
// and, while it holds it, adds one to a counter file with a plain read, a pause and
// a write. Two holders at once would lose increments.
//
// Usage: lock_contender <data file> <counter file> <times>

#include "core/UGLOBALI_CARTELLE.h"

#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: lock_contender <data file> <counter file> <times>\n");
        return 2;
    }
    const QString dati = QString::fromLocal8Bit(argv[1]);
    const QString contatore = QString::fromLocal8Bit(argv[2]);
    const int volte = std::atoi(argv[3]);

    // The user at this workstation: OK to every wait message after a moment, and
    // never takes the file over from the others.
    ui::setMessageHook([](const ui::MessageRequest& r) {
        if (r.kind == ui::MessageKind::Question)
            return ui::Button::No;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return ui::Button::Ok;
    });

    try {
        for (int i = 0; i < volte; ++i) {
            BloccoFile blocco(dati);
            const int valore = files::readText(contatore).toInt();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            files::writeBytes(contatore, std::to_string(valore + 1));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
