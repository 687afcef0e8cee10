# Checks a Windows program's headers (objdump -p) for the hardening it is
# linked with: relocatable at a random 64-bit address (ASLR: DYNAMIC_BASE,
# HIGH_ENTROPY_VA, and the relocations that needs), data never executed (DEP:
# NX_COMPAT) and, with STRIPPED (a release), no symbol table (objdump -t; the
# header's "symbols stripped" is set either way).
#   cmake -DOBJDUMP=... -DPROGRAM=x.exe [-DSTRIPPED=ON] -P pe_hardening.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${err}")
endif()
set(missing)
foreach(flag HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
  if(NOT headers MATCHES "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)*[ \t]+${flag}\n")
    list(APPEND missing ${flag})
  endif()
endforeach()
# A relocatable image keeps its base relocations.
if(NOT headers MATCHES "Entry 5 [0-9a-f]+ [0-9a-f]*[1-9a-f][0-9a-f]* Base Relocation Directory")
  list(APPEND missing "base relocations")
endif()
if(STRIPPED)
  execute_process(COMMAND ${OBJDUMP} -t ${PROGRAM} OUTPUT_VARIABLE symbols ERROR_QUIET)
  if(NOT symbols MATCHES "SYMBOL TABLE:\nno symbols")
    list(APPEND missing "a stripped symbol table")
  endif()
endif()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PROGRAM} lacks ${missing}")
endif()
