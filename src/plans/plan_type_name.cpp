#include "plans/plan_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace com::brenod::quillmarch {

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the text with malloc; the holder frees it on every path.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || readable == nullptr) {
        return type.name();
    }
    return readable.get();
}

}  // namespace com::brenod::quillmarch
