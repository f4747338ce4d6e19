/*
 * Times work on the steady clock and prints the figures twice: as an aligned row for a reader and
 * as a tab-separated "@result" line for a script. timed() runs seconds() repeatedly and takes the
 * median. printRow() writes both forms, building the second through atMost(), ratio() and
 * printResult(), so the two judge the target by the same quotient.
 */
#include "Misure.h"

#include "platform/files/IoStats.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A `runs` below 1 still gives one run, so the list is never empty when its middle is taken. With
// an even count the upper of the two middle times is returned: of 4 runs, the third fastest.
double timed(int runs, const std::function<void()>& work, const std::function<void()>& prepare)
{
    std::vector<double> t;
    for (int i = 0; i < std::max(1, runs); ++i) {
        if (prepare)
            prepare();
        t.push_back(seconds(work));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::int64_t bytesReadBy(const std::function<void()>& work)
{
    files::resetIoStats();
    work();
    // the program never keeps them: a run timed after must not pay for them
    files::ioStats().watched = false;
    return files::ioStats().bytesRead;
}

void printHeader()
{
    std::printf("%-44s %9s %9s %7s %6s %10s %10s\n", "operation", "ms", "ref ms", "ratio", "target", "MB read",
                "ref MB");
}

// "!" marks a ratio above the target: 50 ms against 20 with target 2 prints "2.50!", while 40 ms
// gives exactly 2 and passes. Megabytes are decimal, 1e6 bytes.
void printRow(const char* operation, double ms, double referenceMs, double target, std::int64_t bytes,
              std::int64_t referenceBytes, const std::string& floor)
{
    std::printf("%-44s %9.2f %9.2f %7.2f%s %5.1f %10.2f %10.2f\n", operation, ms, referenceMs, ms / referenceMs,
                ms / referenceMs <= target ? " " : "!", target, bytes / 1e6, referenceBytes / 1e6);
    printResult({.operation = operation, .reference = "stream of its input", .target = atMost(target),
                 .at1x = ratio(ms / referenceMs, target), .floor = floor});
}

std::string atMost(double target)
{
    char text[32];
    std::snprintf(text, sizeof text, "<= %g", target);
    return text;
}

std::string ratio(double value, double target)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", value, value <= target ? "" : "!");
    return text;
}

// An empty field becomes "-", which keeps the number of columns fixed. The flush sends the line
// out at once, even when the output is a pipe.
void printResult(const Result& r)
{
    const auto field = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    std::printf("@result\t%s\t%s\t%s\t%s\t%s\t%s\n", field(r.operation).c_str(), field(r.reference).c_str(),
                field(r.target).c_str(), field(r.at1x).c_str(), field(r.at10x).c_str(), field(r.floor).c_str());
    std::fflush(stdout);
}

void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// `least` bounds only a given argument; `otherwise` is returned as it stands. Text that is no
// number reads as 0 and is then raised to `least`.
int argument(int argc, char** argv, int index, int otherwise, int least)
{
    return argc > index ? std::max(least, std::atoi(argv[index])) : otherwise;
}

} // namespace bench
