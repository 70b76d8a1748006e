// Without libFuzzer the fuzz target replays the files and folders it is given, each
// file once; a broken rule aborts the program. A file whose name starts with "damaged"
// must be refused, any other must read with at least one POI, so that the corpus keeps
// taking both roads.

#include "ov2/Ov2Reader.h"
#include "ov2/PoiStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& entry : fs::directory_iterator(argv[i]))
                files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "fuzz_ov2: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ov2::PoiStore pois;
        const bool damaged = file.filename().string().starts_with("damaged");
        if (ov2::Ov2Reader::parse(bytes.data(), bytes.size(), pois).ok() == damaged
            || (!damaged && pois.count() == 0)) {
            std::fprintf(stderr, "fuzz_ov2: %s %s\n", file.c_str(), damaged ? "reads, though damaged" : "reads no POI");
            return 1;
        }
    }
    std::printf("fuzz_ov2: %zu inputs replayed\n", files.size());
    return files.empty() ? 1 : 0;
}
