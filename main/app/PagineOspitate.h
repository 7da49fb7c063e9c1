#pragma once
// The pages the big window hosts register their builders with its factory; the
// app and the tests that walk every page register them all through this one call.
namespace velto {

void registraPagineOspitate();

}  // namespace velto
