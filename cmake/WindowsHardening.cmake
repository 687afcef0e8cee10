# Every Windows program is linked hardened as Windows expects
# (tests/windows/pe_hardening.cmake checks the result): loaded at a random
# address anywhere in the 64-bit space (ASLR: --dynamicbase, which keeps the
# relocations that needs, and --high-entropy-va) and with its data never
# executed (DEP: --nxcompat). The toolchain file strips the symbol table of a
# release (-s).
add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
