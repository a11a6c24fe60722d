// statement.h - one instruction or expression-statement line to its bytes, shared by the
// assembler and by the disassembler's check that what it prints assembles back to the same bytes.
#pragma once
#include <cstdint>
#include <vector>
#include "tools/asm/expr.h"

// Opcode number of a name with behaviour, or -1.
int STMTopcode(const std::string& name);
// Opcode number of any named opcode, behaviour or not, or -1.
int STMTanyOpcode(const std::string& name);

// Encodes the instruction or statement in tokens [pos, End). Throws AsmError.
void STMTencode(const std::vector<Token>& toks, size_t pos, const LabelLookup& labels, std::vector<uint8_t>& out);
