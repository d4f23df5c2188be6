# The deepest stack measured on the largest question file (a name line and
# 3000 records of 200 bytes: 23,828 bytes, the database's block of 8 KiB
# among them) and room to spare: the linker
# refuses a DOS program whose image, data and this much stack do not fit
# its segment, and the test Dos.UnderDosBox.DeepestStack fails when the measured depth
# passes it.
set(QUIBMAKE_DOS_STACK_RESERVE 28672)
