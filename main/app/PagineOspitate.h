#pragma once
// The pages the big window hosts register their builders with its factory, and
// their alerts reach the app's alert centre; the app registers them all
// through this one call.
namespace velto {

void registraPagineOspitate();

}  // namespace velto
