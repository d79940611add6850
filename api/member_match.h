#pragma once

namespace API {

// Success bodies are read with exact member names, error bodies without regard to case.
enum class MemberMatch { Exact, IgnoreCase };

}  // namespace API
