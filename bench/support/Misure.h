#pragma once

// How the benchmarks measure and print: the median time of several runs of an
// operation, the bytes the file layer read for one, and a row of results.

#include <cstdint>
#include <functional>
#include <string>

namespace bench {

// Windows are drawn off screen unless QT_QPA_PLATFORM says otherwise: call it
// before the application object is made.
void offscreenUnlessSet();
// The number argument at `index` (1: the first), at least `least`; `otherwise`
// when it is not given.
int argument(int argc, char** argv, int index, int otherwise, int least = 1);

// Seconds `work` takes once.
double seconds(const std::function<void()>& work);

// Median seconds of `runs` runs of `work`; `prepare`, untimed, runs before each.
double timed(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {});

// The bytes the file layer read while `work` ran; its counts by name are kept
// for that run alone, not for the runs timed after.
std::int64_t bytesReadBy(const std::function<void()>& work);

// The table of results: a header, then one row per operation with its time
// beside its reference's, their ratio against the target, and the megabytes
// read beside the reference's.
void printHeader();
// `floor`: the result's floor column, where the benchmark measures one.
void printRow(const char* operation, double ms, double referenceMs, double target, std::int64_t bytes,
              std::int64_t referenceBytes, const std::string& floor = "-");

// One result as scripts/bench.py gathers it into the table of bench/README.md:
// a line of its own, "@result" and the fields separated by tabs. A field that
// does not apply is "-".
struct Result {
    std::string operation;
    std::string reference; // what the ratio is taken against: "stream", "must change", a floor
    std::string target;    // "<= 2"
    std::string at1x;      // the ratio at 1x (or at the benchmark's one size)
    std::string at10x = "-";
    std::string floor = "-"; // the file format's own floor, where the benchmark measures one
};
void printResult(const Result& result);
// A ratio as the results show it: two decimals, "!" after it when it misses the target.
std::string ratio(double value, double target);
// A target as the results show it: "<= 2".
std::string atMost(double target);

} // namespace bench
