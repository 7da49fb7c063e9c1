#pragma once
// Hands the main window the privacy and remedies pages and closes their
// panels when another page is chosen.
namespace velto {

void registraPaginePrivacy();

}  // namespace velto
