/* An empty table of built-in resources, for tests that register their own. */
.section .data.rel.ro
.balign 8
.globl yukiwariBuiltinResources
yukiwariBuiltinResources:
.quad 0, 0, 0, 0
.section .note.GNU-stack,"",@progbits
