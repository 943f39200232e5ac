; Vardo Lumo: the one-program menu OS. No menu screen: after the power-on set-up it copies the program
; that starts right behind this image in bank 0 to $0801 (going on into the following banks if it is
; longer) and runs it as BASIC would after RUN.

        .include "layout.inc"
        .include "menuos.inc"

        * = CARTRIDGE_BASE
        #cartridgeHeader
setup   #machineSetup false
pointers #copyPointers
        #beginCopy
bank0   #copyBank0
bank0End #rewindDestination                ; leaves the carry clear, as "step" wants it
        lda #PAGES_AFTER_BANK0
        sta pages
switch  #copyBankSwitch bankSwitch
        jmp bankSwitch.step     ; X = 0 from copyBank0: one step, to bank 1
bankSwitch #bankSwitchRoutine false
        #unusedUntil IMAGE_SIZE
        #imageEnd
