#pragma once

// The documents the shell was asked to open (a CSV file, a manual's page)
// while it lives, none of them opened.
//
//     const OpenedDocuments aperti;
//     click(f.BAPRI);
//     EXPECT_EQ(aperti.list(), QStringList{percorso});

#include "platform/shell/Shell.h"

#include <QString>
#include <QStringList>

#include <functional>

class OpenedDocuments {
public:
    OpenedDocuments()
        : m_previous(shell::setOpenHook([this](const QString& document) {
            m_opened << document;
            return true;
        }))
    {
    }
    ~OpenedDocuments() { shell::setOpenHook(m_previous); }
    OpenedDocuments(const OpenedDocuments&) = delete;
    OpenedDocuments& operator=(const OpenedDocuments&) = delete;

    const QStringList& list() const { return m_opened; }

private:
    QStringList m_opened;
    std::function<bool(const QString&)> m_previous;
};
