# The DOS program's start-up, its Ctrl-C handler and its critical error
# handler. DOS loads a .COM at offset 0x100 of one segment and points CS,
# DS, ES and SS at it, the stack at the top of what it gave the program.

	.code16
	.section .text.dos_start,"ax",@progbits
	.globl _start
_start:
	cld
	# Everything past this check takes a 386: an 8086 keeps the flags'
	# top four bits set, a 286 in real mode keeps them clear. Only 8086
	# instructions come before it, and the flags are given back after it.
	pushf
	pushf
	popw %ax
	andw $0x0fff, %ax
	pushw %ax
	popf
	pushf
	popw %ax
	andw $0xf000, %ax
	cmpw $0xf000, %ax
	je no_386
	orw $0xf000, %ax
	pushw %ax
	popf
	pushf
	popw %ax
	testw $0xf000, %ax
	jz no_386
	popf
	# DOS puts the stack at the segment's top even where it gave the
	# program less than 64 KiB (DOSBox does); the word at PSP:0002 is the
	# segment past the memory it gave, and the stack starts below that.
	movw %ds:2, %ax
	movw %cs, %bx
	subw %bx, %ax
	cmpw $0x1000, %ax
	jae whole_segment
	shlw $4, %ax
	subw $2, %ax
	cmpw %sp, %ax
	jae whole_segment
	movw %ax, %sp
whole_segment:
	# The program, its data and the deepest stack that it was measured to
	# take must fit below the stack's top; else a deep call would write
	# over the data.
	movw %sp, %ax
	cmpw $__stack_floor, %ax
	jb no_room
	# DOS leaves the memory past the image as it found it.
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	xorb %al, %al
	rep stosb
	# The compiled code addresses the stack through ESP and EBP.
	movzwl %sp, %esp
	xorl %ebp, %ebp
	calll dos_main
	movb $0x4c, %ah
	int $0x21
no_386:
	movw $no_386_text, %dx
	jmp refuse
no_room:
	movw $no_room_text, %dx
refuse:
	movb $0x09, %ah
	int $0x21
	movw $0x4c01, %ax
	int $0x21

# Ctrl-C and Ctrl-Break: DOS calls this on the program's own stack, from
# within a call of the program; dos_break cleans up and ends the program,
# or returns at once when it is already doing so.
	.globl dos_break_handler
dos_break_handler:
	pushal
	pushw %ds
	pushw %es
	pushw %cs
	popw %ds
	pushw %cs
	popw %es
	movzwl %sp, %esp
	calll dos_break
	popw %es
	popw %ds
	popal
	iret

# A critical error (a missing or write-protected disk): the call fails, and
# the program says so in its own words; no prompt stops a batch file.
	.globl dos_critical_error_handler
dos_critical_error_handler:
	movb $3, %al
	iret

	.section .rodata.dos_start,"a",@progbits
no_386_text:
	.ascii "QUIBMAKE needs a 386 or later\r\n$"
no_room_text:
	.ascii "Not enough memory\r\n$"

	.section .note.GNU-stack,"",@progbits
