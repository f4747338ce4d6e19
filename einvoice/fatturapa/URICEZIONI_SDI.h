#pragma once

// The reception files of "SDI_DOWNLOAD": beside each metadata file the download
// writes "<invoice name up to .XML>_DR_<...>", one line holding the SDI
// identifier and "<DATA_RICEZIONE>DD/MM/YYYY</DATA_RICEZIONE>". The listing of
// received invoices and the download look an invoice's up by the invoice file's
// name, from one listing of the folder.

#include <QHash>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

// The name of an invoice file up to its first ".XML", in capitals: what its
// reception file's name begins with.
QString RADICE_FATTURA_SDI(const QString& nome);

class RicezioniSdi {
public:
    // The reception files of SDI_DOWNLOAD, from `nomiElencati` when
    // `cartellaElencata` is that folder (a listing the caller made already),
    // else from a listing of its own.
    explicit RicezioniSdi(const QString& cartellaElencata = {}, const QStringList& nomiElencati = {});

    struct Ricezione {
        QString identificativo; // IdentificativoSdI, empty when no reception file gives one
        double data = 0;        // the reception date, 0 when none
    };
    // The SDI identifier and reception date of the invoice file's name: those of
    // the first line of its reception files that gives either.
    Ricezione DELLA_FATTURA(const QString& nomeFattura) const;

    // The folder read: SDI_DOWNLOAD of the start folder, as it stands on disk.
    const QString& cartella() const { return m_cartella; }

private:
    QString m_cartella;
    std::unordered_map<QString, std::vector<QString>> m_perRadice;
};
