// SPDX-License-Identifier: GPL-3.0-or-later
// The leak check at exit must survive a dynamic thread-local block that
// happens to start 16 bytes into a page. The sanitizer runtime of clang 14
// takes such a block for an old glibc's mmap'ed block and reads the two
// words before it as that block's range: here the allocator's own chunk
// header, so the leak check scans garbage and dies ("Tracer caught signal
// 11"). It happens to any program now and then, depending only on where
// malloc puts a module's block; this program puts it there on purpose and
// exits 0 only when the environment (scripts/sanitizer-env.sh) keeps the
// runtime from guessing.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto block = reinterpret_cast<char* (*)()>(dlsym(module, "dynamicTlsBlock"));
    // The module's block is a 32-byte malloc, made when this thread first
    // touches it. Take blocks of that size until the allocator's next one
    // starts 16 bytes into a page.
    constexpr std::uintptr_t kStride = 48; // 32 bytes + the 16-byte chunk header
    std::vector<void*> taken;
    taken.reserve(100000);
    bool arranged = false;
    while (taken.size() < 100000 && !arranged) {
        void* p = std::malloc(32);
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        arranged = !taken.empty() &&
                   at - reinterpret_cast<std::uintptr_t>(taken.back()) == kStride &&
                   (at + kStride) % 4096 == 16;
        taken.push_back(p);
    }
    const auto at = reinterpret_cast<std::uintptr_t>(block());
    for (void* p : taken)
        std::free(p);
    if (!arranged || at % 4096 != 16) {
        std::fprintf(stderr, "the block could not be placed 16 bytes into a page (%#zx)\n",
                     static_cast<size_t>(at));
        return 77;
    }
    std::fprintf(stderr, "the module's block is at %#zx\n", static_cast<size_t>(at));
    return 0; // the leak check runs after this
}
