// The thunk behind tests/support/SlotCall.h. ESI, EDI and EBX are callee-saved in
// every convention a slot may use, so ESI keeps the stack pointer of the moment
// before the call; EBP restores the thunk's own frame whatever the callee did to ESP.

asm(R"(
    .text
    .globl _kvltest_call_checked
    .globl _kvltest_call_checked_fp
_kvltest_call_checked:
_kvltest_call_checked_fp:
    push %ebp
    mov  %esp, %ebp
    push %ebx
    push %esi
    push %edi
    mov  20(%ebp), %ecx
    mov  16(%ebp), %edx
1:  test %ecx, %ecx
    jz   2f
    dec  %ecx
    push (%edx,%ecx,4)
    jmp  1b
2:  mov  %esp, %esi
    mov  12(%ebp), %ecx
    call *8(%ebp)
    mov  %esp, %ebx
    sub  %esi, %ebx
    mov  24(%ebp), %edi
    mov  %ebx, (%edi)
    lea  -12(%ebp), %esp
    pop  %edi
    pop  %esi
    pop  %ebx
    pop  %ebp
    ret
)");
