#!/usr/bin/env python3
"""Plays Quillmarch against Stockfish through UCI and checks every move Quillmarch sends.

A manual check, not part of the test suite (it needs the stockfish package):

    tests/uci/play_vs_stockfish.py build/quillmarch [games] [max-plies] [skill-level]

Stockfish is the independent referee: its "go perft 1" lists the legal moves of each position,
and Quillmarch's answer must be one of them ("0000" exactly when there is none). The colours
alternate from game to game. Prints one line per game and exits 1 on the first illegal answer,
a hang or a crash. Each game line also gives Quillmarch's slowest answer, timed from "go" to
"bestmove" ("Max thinking time" is 1000 ms, so at Skill Level 3 it should stay under 1,100 ms).
"""

import shutil
import subprocess
import sys
import tempfile
import time


class Engine:
    def __init__(self, command, stderr=subprocess.DEVNULL):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr, text=True, bufsize=1)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_until(self, prefix, timeout_s=120.0):
        """The lines up to and including the first that starts with prefix."""
        lines = []
        deadline = time.time() + timeout_s
        while time.time() < deadline:
            line = self.proc.stdout.readline()
            if line == "":
                raise RuntimeError("engine output ended (exit code %s)" % self.proc.poll())
            line = line.rstrip("\r\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines
        raise RuntimeError("no '%s' within %.0f s" % (prefix, timeout_s))

    def close(self):
        try:
            self.send("quit")
        except (BrokenPipeError, OSError):
            pass
        try:
            return self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return None


def legal_moves(referee, moves):
    referee.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
    referee.send("go perft 1")
    lines = referee.read_until("Nodes searched")
    return [line.split(":")[0] for line in lines if ":" in line and not line.startswith("Nodes")]


def play(quillmarch_path, games, max_plies, skill):
    stockfish = shutil.which("stockfish") or "/usr/games/stockfish"
    referee = Engine([stockfish])
    opponent = Engine([stockfish])
    referee.send("uci")
    referee.read_until("uciok")
    opponent.send("uci")
    opponent.read_until("uciok")
    opponent.send("setoption name Skill Level value 0")
    # One Quillmarch process for all games, as a GUI keeps it.
    errors = tempfile.TemporaryFile(mode="w+")
    quillmarch = Engine([quillmarch_path], stderr=errors)
    quillmarch.send("uci")
    quillmarch.read_until("uciok")
    quillmarch.send("setoption name Skill Level value %d" % skill)
    quillmarch.send("setoption name Max thinking time value 1000")
    for game in range(games):
        quillmarch.send("ucinewgame")
        quillmarch.send("isready")
        quillmarch.read_until("readyok")
        quillmarch_white = game % 2 == 0
        moves = []
        outcome = "ply limit"
        slowest_ms = 0.0
        while len(moves) < max_plies:
            legal = legal_moves(referee, moves)
            white_to_move = len(moves) % 2 == 0
            position = "position startpos" + (" moves " + " ".join(moves) if moves else "")
            if white_to_move == quillmarch_white:
                quillmarch.send(position)
                started = time.monotonic()
                quillmarch.send("go")
                answer = quillmarch.read_until("bestmove ")[-1].split()[1]
                slowest_ms = max(slowest_ms, (time.monotonic() - started) * 1000.0)
                if not legal:
                    if answer != "0000":
                        print("game %d: no legal move, Quillmarch sent %s" % (game, answer))
                        return 1
                    outcome = "Quillmarch has no move"
                    break
                if answer not in legal:
                    print("game %d: illegal move %s after: %s" % (game, answer, " ".join(moves)))
                    return 1
            else:
                if not legal:
                    outcome = "Stockfish has no move"
                    break
                opponent.send(position)
                opponent.send("go movetime 20")
                answer = opponent.read_until("bestmove ")[-1].split()[1]
            moves.append(answer)
        print("game %d: Quillmarch %s, %d plies, %s, slowest answer %.0f ms"
              % (game, "white" if quillmarch_white else "black", len(moves), outcome,
                 slowest_ms))
    print("Quillmarch exit code after quit: %s" % quillmarch.close())
    errors.seek(0)
    error_text = errors.read()
    if error_text:
        print("Quillmarch wrote to standard error:\n" + error_text[:4000])
        return 1
    referee.close()
    opponent.close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(play(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4,
                  int(sys.argv[3]) if len(sys.argv) > 3 else 200,
                  int(sys.argv[4]) if len(sys.argv) > 4 else 2))
