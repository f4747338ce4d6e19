/*
 * Opens the certified-mail account file at each call and keeps no copy; a missing file reads as
 * one without records, giving no account.
 */
#include "einvoice/UACCOUNT_PEC.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

std::optional<REC_DITTA> LEGGI_ACCOUNT_PEC()
{
    files::RecordFile<REC_DITTA> f(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")),
                                   files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return dati::trimmed(f.read(0));
}
