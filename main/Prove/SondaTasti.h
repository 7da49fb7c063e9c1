#pragma once
// "--sonda-tasti": whether the Escape key, offered to the probe window as a
// shortcut while the general check's report stands at its confirmation, is
// taken, and what it does to the report's stage. One line into the result
// file: "prima: <stage> · Esc preso: <true|false> · dopo: <stage>".
namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when the switch and its result file were given.
bool avviaSondaTasti(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
