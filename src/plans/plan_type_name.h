#pragma once

#include <string>
#include <typeinfo>

namespace com::brenod::quillmarch {

// The readable, namespace-qualified name of a class from its run-time type information, such as
// "com::brenod::quillmarch::KingAndPawns". The compiler's own name is mangled; it is turned back
// into source form here, and returned as it is only when that fails. The opening and ending
// plans report their typeName through this.
std::string readableTypeName(const std::type_info& type);

}  // namespace com::brenod::quillmarch
