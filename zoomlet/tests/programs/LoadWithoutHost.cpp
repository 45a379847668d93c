// A program that does not export the handle layer's calls: loading the scaling library must fail
// in the loader, cleanly, naming a missing call.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library) {
        std::fprintf(stderr, "%s loaded without the handle layer\n", argv[1]);
        ::dlclose(library);
        return 1;
    }
    const char* error = ::dlerror();
    std::printf("refused: %s\n", error ? error : "");
    return error && std::strstr(error, "Codrovan") ? 0 : 1;
}
