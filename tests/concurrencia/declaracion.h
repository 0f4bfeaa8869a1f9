#pragma once
// The declaration the two-user tests work on.
namespace zvconcurrencia {

inline constexpr const char* kRuc = "20555555556";
inline constexpr const char* kRazon = "AFP DE PRUEBA";
inline constexpr const char* kPeriodo = "202301";
inline constexpr const char* kArchivo = "084120230120555555556.TXT";

}  // namespace zvconcurrencia
