#!/usr/bin/python3
"""Virtual cards for the card-reader tests against a real PC/SC daemon.

Puts a Mifare Classic 1K card or an SLE4442 memory card into the readers of the virtual reader
driver vpcd (reader n waits for a card on TCP port BASE_PORT + n) and answers the commands a
contact or contactless reader passes on, as such a reader holding such a card answers them.

Usage: virtual_cards.py BASE_PORT

Commands, one a line on standard input; each is answered with one line on standard output,
"ok ..." or "error ...":
  mifare R UID KEY             a Mifare card on reader R: its UID and its sector key (hex)
  sle4442 R CODE COUNTER MEM   an SLE4442 card: security code (hex), error counter (7: three
                               attempts left, 3, 1, 0: locked) and main memory (hex; the rest
                               of the 256 bytes is zero)
  remove R                     takes the card out
  pull R N                     the card is taken out when its N-th next command arrives, which
                               gets no answer
  hang R S                     the card stops answering until it is taken out, at most S
                               seconds (then it leaves the reader)
  state R                      "ok MEM COUNTER": the SLE4442 card's memory and error counter
  quit
"""

import logging
import socket
import sys
import threading

# Debian's python3-virtualsmartcard installs its package one folder too deep and imports
# PyCrypto's "Crypto", which Debian ships as pycryptodome's "Cryptodome".
sys.path.insert(0, "/usr/lib/python3/site-packages/virtualsmartcard")
try:
    import Cryptodome

    sys.modules.setdefault("Crypto", Cryptodome)
except ImportError:
    pass

from virtualsmartcard.VirtualSmartcard import SmartcardOS, VirtualICC  # noqa: E402

OK = b"\x90\x00"


class Pulled(Exception):
    """The card left the reader while a command was on its way."""


class VirtualCard(SmartcardOS):
    atr = b""

    def __init__(self):
        self.pull_after = 0
        self.hanging = 0
        self.gone = threading.Event()

    def getATR(self):
        return self.atr

    def execute(self, msg):
        if self.pull_after:
            self.pull_after -= 1
            if self.pull_after == 0:
                raise Pulled()
        if self.hanging:
            self.gone.wait(self.hanging)
            raise Pulled()
        if len(msg) < 4 or msg[0] != 0xFF:
            return b"\x6e\x00"
        return self.answer(msg[1], msg[2], msg[3], msg[5:] if len(msg) > 5 else b"", msg)


class MifareClassic(VirtualCard):
    # A contactless storage card as PC/SC readers present it (Mifare Classic 1K).
    atr = bytes.fromhex("3B8F8001804F0CA000000306030001000000006A")

    def __init__(self, uid, key):
        super().__init__()
        self.uid = uid
        self.key = key
        self.slots = {}

    def answer(self, ins, p1, p2, data, msg):
        if ins == 0xCA and p1 == 0x00:  # get data: UID
            return self.uid + OK
        if ins == 0x82:  # load key into the reader's slot P2
            if len(data) != 6:
                return b"\x67\x00"
            self.slots[p2] = bytes(data)
            return OK
        if ins == 0x86:  # general authenticate: 01 00 block keytype slot
            if len(data) != 5 or data[3] not in (0x60, 0x61):
                return b"\x6a\x80"
            return OK if self.slots.get(data[4]) == self.key else b"\x63\x00"
        return b"\x6d\x00"


class Sle4442(VirtualCard):
    # The memory card's answer to reset inside the reader's own ATR.
    atr = bytes.fromhex("3B04A2131091")

    def __init__(self, code, counter, memory):
        super().__init__()
        self.code = code
        self.counter = counter
        self.memory = bytearray(memory.ljust(256, b"\0")[:256])
        self.unlocked = False

    def powerDown(self):
        self.unlocked = False

    def reset(self):
        self.unlocked = False

    def answer(self, ins, p1, p2, data, msg):
        if ins == 0xA4:  # select card type
            return OK
        if ins == 0xB0:  # read main memory
            length = msg[4] if len(msg) > 4 and msg[4] else 256
            if p2 + length > 256:
                return b"\x6b\x00"
            return bytes(self.memory[p2 : p2 + length]) + OK
        if ins == 0xD0:  # write main memory; without the code the chip ignores it silently
            if p2 + len(data) > 256:
                return b"\x6b\x00"
            if self.unlocked:
                self.memory[p2 : p2 + len(data)] = data
            return OK
        if ins == 0x20:  # present the security code: 90, then the error counter
            if self.counter and bytes(data) == self.code:
                self.counter = 0x07
                self.unlocked = True
            else:
                self.counter >>= 1
                self.unlocked = False
            return bytes([0x90, self.counter])
        return b"\x6d\x00"


class Reader:
    def __init__(self, port):
        self.port = port
        self.card = None
        self.vicc = None
        self.thread = None

    def insert(self, card):
        self.remove()
        vicc = VirtualICC(None, "iso7816", "127.0.0.1", self.port, logginglevel=logging.ERROR)
        vicc.os = card
        self.card, self.vicc = card, vicc
        self.thread = threading.Thread(target=self.serve, args=(vicc,), daemon=True)
        self.thread.start()

    @staticmethod
    def serve(vicc):
        try:
            vicc.run()
        except (Exception, SystemExit):  # taken out, or pulled during a command
            pass
        finally:
            vicc.sock.close()

    def remove(self):
        if self.vicc is None:
            return
        self.card.gone.set()
        try:
            self.vicc.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.thread.join(5)
        self.card = self.vicc = self.thread = None


def main():
    logging.disable(logging.WARNING)
    base = int(sys.argv[1])
    readers = [Reader(base), Reader(base + 1)]
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            if words[0] == "quit":
                break
            reader = readers[int(words[1])]
            reply = "ok"
            if words[0] == "mifare":
                reader.insert(MifareClassic(bytes.fromhex(words[2]), bytes.fromhex(words[3])))
            elif words[0] == "sle4442":
                memory = bytes.fromhex(words[4]) if len(words) > 4 else b""
                reader.insert(Sle4442(bytes.fromhex(words[2]), int(words[3], 16), memory))
            elif words[0] == "remove":
                reader.remove()
            elif words[0] == "pull":
                reader.card.pull_after = int(words[2])
            elif words[0] == "hang":
                reader.card.hanging = float(words[2])
            elif words[0] == "state":
                reply = "ok %s %x" % (reader.card.memory.hex(), reader.card.counter)
            else:
                reply = "error unknown command"
        except Exception as e:  # the test reads the reason
            reply = "error %s: %s" % (type(e).__name__, e)
        print(reply, flush=True)
    for reader in readers:
        reader.remove()


if __name__ == "__main__":
    main()
