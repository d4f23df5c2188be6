# The floor of the DOS program: QUIZ.TXT copied to COPY.TXT in blocks of
# 8 KiB, through DOS's own calls, with nothing done to the bytes. A .COM
# file: loaded at 0x100, with one 64 KiB segment for code, data and stack.
        .code16
        .text
        .globl _start
_start:
        mov $0x3d00, %ax        # open QUIZ.TXT for reading
        mov $source, %dx
        int $0x21
        jc failed
        mov %ax, %si
        mov $0x3c00, %ax        # create COPY.TXT
        xor %cx, %cx
        mov $target, %dx
        int $0x21
        jc failed
        mov %ax, %di
next_block:
        mov $0x3f00, %ax        # read a block
        mov %si, %bx
        mov $8192, %cx
        mov $buffer, %dx
        int $0x21
        jc failed
        test %ax, %ax
        jz copied
        mov %ax, %cx            # write what was read
        mov $0x4000, %ax
        mov %di, %bx
        mov $buffer, %dx
        int $0x21
        jc failed
        jmp next_block
copied:
        mov $0x3e00, %ax        # close both
        mov %di, %bx
        int $0x21
        mov $0x3e00, %ax
        mov %si, %bx
        int $0x21
        mov $0x4c00, %ax
        int $0x21
failed:
        mov $0x4c01, %ax
        int $0x21
source: .asciz "QUIZ.TXT"
target: .asciz "COPY.TXT"
        .set buffer, 0x1000
