// monkey [--hours H] [--seed N] [--resources DIR]: a seeded random toddler through the whole game
// for H simulated hours (default 1); prints its figures, exits 1 on a failure.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/monkey/monkey.h"

int main(int argc, char** argv) {
    monkey::Options options;
    options.progress = &std::cerr;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = value != nullptr;
        if (good && flag == "--hours") {
            good = std::from_chars(value, value + std::strlen(value), options.hours).ec == std::errc() &&
                   options.hours > 0;
        } else if (good && flag == "--seed") {
            good = std::from_chars(value, value + std::strlen(value), options.seed).ec == std::errc();
        } else if (good && flag == "--resources") {
            options.resourceDir = value;
        } else {
            good = false;
        }
        if (!good) {
            std::cerr << "usage: monkey [--hours H] [--seed N] [--resources DIR]\n";
            return 2;
        }
        ++i;
    }
    const monkey::Report report = monkey::run(options);
    std::cout << monkey::describe(report);
    return report.passed() ? 0 : 1;
}
