# The race must step the same to the bit on every build (design.md, "Determinism"), so no code
# of the game is contracted into fused multiply-adds: clang fuses within an expression by
# default, and ARM64 (phones) has FMA in its base instruction set, where x86-64 and wasm
# builds cannot fuse at all. Nothing is built with -ffast-math or any of its parts.
add_compile_options(-ffp-contract=off)

# The race engine, its physics and its maths besides: gcc 12's straight-line vectorizer still
# forms one fused instruction in Box2D's polygon bounds with FMA enabled, whatever the
# contraction setting; without it the vector code is the plain arithmetic of the source.
function(durnholt_deterministic target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-tree-slp-vectorize)
  endif()
endfunction()
