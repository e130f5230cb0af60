#!/usr/bin/env python3
"""Plays Quillmarch against Stockfish through UCI and checks every move Quillmarch sends.

A manual check, not part of the test suite (it needs the stockfish package):

    tests/uci/play_vs_stockfish.py build/quillmarch [games] [max-plies] [skill-level]

Stockfish is the independent referee: its "go perft 1" lists the legal moves of each position,
and Quillmarch's answer must be one of them ("0000" exactly when there is none); its "d" names
the pieces giving check, so that a side without a legal move is told mated or stalemated. The
colours alternate from game to game. Prints one line per game (its end: a mate or a stalemate of
either side, or the ply limit) and a summary line of the ends, and exits 1 on the first illegal
answer, a hang (no awaited line within its deadline: 120 s for "bestmove", 30 s for the other
answers) or a crash. Each game line also gives Quillmarch's slowest answer, timed from "go" to
"bestmove" ("Max thinking time" is 1000 ms, so at Skill Level 3 it should stay under 1,100 ms).
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

# How long an engine may take for each awaited line. Skill Levels 0 to 2 have no time limit, so
# the search deadline is generous; a hang is still reported instead of waited out.
ANSWER_TIMEOUT_S = 30.0
SEARCH_TIMEOUT_S = 120.0

# The ends of a game, in the order of the summary.
ENDS = ("Quillmarch mates", "Quillmarch stalemates", "Quillmarch is mated",
        "Quillmarch is stalemated", "ply limit")


class EngineFailure(Exception):
    """An engine hung, crashed or closed its output."""


class Engine:
    def __init__(self, name, command, stderr=subprocess.DEVNULL):
        self.name = name
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr)
        self.fd = self.proc.stdout.fileno()
        # Bytes read from the pipe that do not yet end a line.
        self.pending = b""

    def send(self, line):
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError) as error:
            raise EngineFailure("%s: cannot send '%s' (%s, exit code %s)"
                                % (self.name, line, error, self.proc.poll()))

    def read_line(self, deadline):
        """The next line without its line end, or None once the deadline has passed."""
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            # select, not readline: readline blocks until a line comes, however long that is.
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise EngineFailure("%s: output ended (exit code %s)"
                                    % (self.name, self.exit_code_soon()))
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode(errors="replace").rstrip("\r")

    def read_until(self, prefix, timeout_s=ANSWER_TIMEOUT_S):
        """The lines up to and including the first that starts with prefix."""
        lines = []
        deadline = time.monotonic() + timeout_s
        while True:
            line = self.read_line(deadline)
            if line is None:
                raise EngineFailure("%s: no '%s' within %.0f s" % (self.name, prefix, timeout_s))
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def close(self):
        """The exit code after "quit", or None when the engine had to be killed."""
        try:
            self.send("quit")
        except EngineFailure:
            pass
        try:
            return self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.kill()
            return None

    def exit_code_soon(self):
        """The exit code of a process that closed its output, or None while it still runs."""
        try:
            return self.proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def referee_position(referee, moves):
    """The legal moves of the position after moves, and whether the side to move is in check."""
    referee.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
    # "d" is answered before "go perft 1" is sent: Stockfish runs perft on its search thread, so
    # the two answers could otherwise interleave.
    referee.send("d")
    checkers = referee.read_until("Checkers:")[-1][len("Checkers:"):].split()
    referee.send("go perft 1")
    lines = referee.read_until("Nodes searched")
    legal = [line.split(":")[0] for line in lines if ":" in line and not line.startswith("Nodes")]
    return legal, bool(checkers)


def game_end(quillmarch_to_move, in_check):
    """The end of a game whose side to move has no legal move."""
    if quillmarch_to_move:
        return "Quillmarch is mated" if in_check else "Quillmarch is stalemated"
    return "Quillmarch mates" if in_check else "Quillmarch stalemates"


def play_games(quillmarch, referee, opponent, games, max_plies, skill, ends):
    """Plays the games; 0, or 1 after the first illegal answer. Counts each game's end in ends."""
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
        end = "ply limit"
        slowest_ms = 0.0
        while len(moves) < max_plies:
            legal, in_check = referee_position(referee, moves)
            white_to_move = len(moves) % 2 == 0
            quillmarch_to_move = white_to_move == quillmarch_white
            position = "position startpos" + (" moves " + " ".join(moves) if moves else "")
            if quillmarch_to_move:
                quillmarch.send(position)
                started = time.monotonic()
                quillmarch.send("go")
                answer = quillmarch.read_until("bestmove ", SEARCH_TIMEOUT_S)[-1].split()[1]
                slowest_ms = max(slowest_ms, (time.monotonic() - started) * 1000.0)
                if not legal:
                    if answer != "0000":
                        print("game %d: no legal move, Quillmarch sent %s" % (game, answer))
                        return 1
                    end = game_end(True, in_check)
                    break
                if answer not in legal:
                    print("game %d: illegal move %s after: %s" % (game, answer, " ".join(moves)))
                    return 1
            else:
                if not legal:
                    end = game_end(False, in_check)
                    break
                opponent.send(position)
                opponent.send("go movetime 20")
                answer = opponent.read_until("bestmove ", SEARCH_TIMEOUT_S)[-1].split()[1]
            moves.append(answer)
        ends[end] += 1
        print("game %d: Quillmarch %s, %d plies, %s, slowest answer %.0f ms"
              % (game, "white" if quillmarch_white else "black", len(moves), end, slowest_ms))
    return 0


def play(quillmarch_path, games, max_plies, skill):
    stockfish = shutil.which("stockfish") or "/usr/games/stockfish"
    errors = tempfile.TemporaryFile(mode="w+")
    engines = []
    ends = dict.fromkeys(ENDS, 0)
    result = 1
    try:
        referee = Engine("referee", [stockfish])
        engines.append(referee)
        opponent = Engine("Stockfish", [stockfish])
        engines.append(opponent)
        # One Quillmarch process for all games, as a GUI keeps it.
        quillmarch = Engine("Quillmarch", [quillmarch_path], stderr=errors)
        engines.append(quillmarch)
        for engine in (referee, opponent):
            engine.send("uci")
            engine.read_until("uciok")
        opponent.send("setoption name Skill Level value 0")
        result = play_games(quillmarch, referee, opponent, games, max_plies, skill, ends)
        if result == 0:
            print("Quillmarch exit code after quit: %s" % quillmarch.close())
            referee.close()
            opponent.close()
    except (EngineFailure, OSError) as failure:
        print(failure)
        result = 1
    finally:
        print("summary: %d games: %s" % (sum(ends.values()),
                                         ", ".join("%s %d" % (end, ends[end]) for end in ENDS)))
        for engine in engines:
            engine.kill()
    errors.seek(0)
    error_text = errors.read()
    if error_text:
        print("Quillmarch wrote to standard error:\n" + error_text[:4000])
        result = 1
    return result


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(play(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4,
                  int(sys.argv[3]) if len(sys.argv) > 3 else 200,
                  int(sys.argv[4]) if len(sys.argv) > 4 else 2))
