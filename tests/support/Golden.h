#pragma once

// Golden cases: one folder per case under tests/golden (the environment variable
// TORVENAL_GOLDEN, which the test main sets to it when unset), holding a manifest
// case.txt, the case's inputs and the outputs it must give, compared byte for byte.
//
//   # The list picker on a stock file, sorted by code.
//   input  dati.txt
//   run    FLISTVIEW TEMP_TORVENAL/GIACENZE.DAT sort=0
//   expect TABELLA.CSV
//
// A case whose runner drives the forms of a subsystem names the test program
// that links them (`program tests_masterdata`); the others run in tests_core.
// Each `input` is a record description (RecordText.h) written into a fresh data
// folder; `run` names the runner of the test program's table and gives it its
// words; the runner returns its outputs by name, and each `expect NAME` compares
// the output NAME with the case's file NAME. A failure names the case and shows
// the lines that differ. With TORVENAL_GOLDEN_UPDATE=1 in the environment the
// expected files are written from the outputs instead: review them before
// committing them.

#include "TempFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

using GoldenOutputs = std::map<QString, QByteArray>;
using GoldenRunner = std::function<GoldenOutputs(const QStringList& words, const TempFolder& data)>;

// Runs every case folder of this test program, in name order, each on a fresh
// data folder.
void runGoldenCases(const std::map<QString, GoldenRunner>& runners,
                    const QString& program = QStringLiteral("tests_core"));

// The lines where two files differ, with line numbers, for a failure message.
// Bytes outside printable ASCII are shown as \r, \t or \xNN.
QString lineDiff(const QByteArray& expected, const QByteArray& actual);
