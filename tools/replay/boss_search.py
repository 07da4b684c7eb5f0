#!/usr/bin/env python3
"""Finds a replay that beats a boss in its fixture room or a whole stage.

The game is deterministic for a replay and a seed, so a fight can be won by
search: from the room's entrance, every chunk of a few frames is chosen
among a handful of moves (walk, jump, attack and their mixes) by playing
each candidate headless, followed by a short look-ahead of standing still,
and keeping the one that leaves the boss weakest and the player healthiest.
The result is a plain replay file (see the README's "Replay files").

    tools/replay/boss_search.py --game build/game --map tests/data/boss_buffalo.map \
        --stage 1 --boss 13 --out tests/data/replays/boss_buffalo.replay

Without --map the game folder's own maps and stage files are played, so
a stage's replay can be searched from its title card: --prefix holds the
hand-written way through the maps up to the boss room, and the search
takes the fight from there. The way itself can be searched too, a map
stretch at a time: --reach X,MAP (or X,Y,MAP, for climbing and going
down) plays chunks of walking, jumping and climbing from the prefix and
keeps, each time, the one that gets nearest to x = X on the map MAP (a
life lost never counts, a point of life lost counts as 100 pixels), then
prints the steps to paste into the next --prefix:

    tools/replay/boss_search.py --game build/game --stage 1 \
        --prefix "150" --reach 1800,stage1_1 --out build/way.replay

It runs the release build; a fight of a few thousand frames takes some
minutes. Replays are kept in tests/ and re-made when a room or a boss
changes.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

CHUNK = 15


def chunk_steps(move, attack):
    """Steps for one chunk: the move held, the attack pressed on its first frame."""
    if not attack:
        return [f"{CHUNK} {move}".rstrip()]
    first = f"1 {move} Z".replace("  ", " ").strip()
    return [first, f"{CHUNK - 1} {move}".rstrip()]


# Throwing costs nothing but a moment, so most moves throw; walking away
# without a throw is there for dodging.
CANDIDATES = [chunk_steps(m, True) for m in ("", "LEFT", "RIGHT", "X", "LEFT X", "RIGHT X")] + \
    [chunk_steps(m, False) for m in ("LEFT", "RIGHT")]


class Room:
    def __init__(self, game, map_source, stage, tool, seed, work):
        work = os.path.abspath(work)
        os.makedirs(work, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="search_", dir=work)
        self.stage = stage
        self.seed = seed
        shutil.copy(os.path.join(game, "kavun"), self.folder)
        for data in ("img", "snd", "bgm", "chipset", "enemy.lua", "event.lua"):
            os.symlink(os.path.abspath(os.path.join(game, data)), os.path.join(self.folder, data))
        maps = os.path.join(self.folder, "map")
        if map_source is None:
            # The whole story: the game's own maps and stage files.
            os.symlink(os.path.abspath(os.path.join(game, "map")), maps)
        else:
            os.mkdir(maps)
            chipsets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "chipsets")
            subprocess.run([tool, "build", map_source, maps, chipsets], check=True, stdout=subprocess.DEVNULL)
            name = os.path.splitext(os.path.basename(map_source))[0]
            with open(os.path.join(maps, f"stage{stage}.txt"), "w") as out:
                out.write(f"{name}\n600\n")
        self.runs = 0

    def text(self, steps):
        return f"kavun-replay 1\nseed {self.seed}\n" + "".join(s + "\n" for s in steps)

    def play(self, steps, back=None):
        """The last story-mode trace line of a run of these steps; with back,
        also the line that many frames before it (the state the run had
        before its last `back` frames of play), or None when screens that
        block (the clear, the results) came between."""
        self.runs += 1
        work = tempfile.mkdtemp(dir=self.folder)
        replay = os.path.join(work, "r.replay")
        trace = os.path.join(work, "t.jsonl")
        with open(replay, "w") as out:
            out.write(self.text(steps))
        subprocess.run([os.path.join(self.folder, "kavun"), "--headless", "--no-render", "--stage", str(self.stage),
                        "--replay", replay, "--trace", trace], cwd=self.folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as lines:
            text = lines.read().splitlines()
        shutil.rmtree(work)
        # Only the end of a long run is read: parsing every line costs more
        # than the run itself.
        last = None
        at = len(text) - 1
        while at >= 0 and last is None:
            frame = json.loads(text[at])
            if frame["scene"] == 3:
                last = frame
            at -= 1
        if back is None:
            return last
        earlier = None
        if last is not None and len(text) > back and last["stageState"] == 0 and not last["bossDying"]:
            frames = [json.loads(line) for line in text[len(text) - 1 - back:]]
            if all(f["scene"] == 3 and f["screen"] is None for f in frames) and frames[-1]["f"] == last["f"]:
                earlier = frames[0]
        return earlier, last


def pumps(steps):
    """How many frames of play these steps hold (one pump a frame in play)."""
    return sum(int(step.split()[0]) for step in steps)


def boss_life(frame, kind):
    lives = [e[3] for e in frame["enemies"] if e[0] == kind]
    return lives[0] if lives else None


# How near to stand to each boss to throw: inside the range a torch flies
# before it lands, outside the boss's body. The Insect is wide.
THROW_RANGE = {18: (85, 140), 20: (40, 90)}
DEFAULT_RANGE = (45, 100)
THROW_COST = 250


def keep_throwing_distance(player, target_x, kind):
    """Steps that keep a throw's length from target_x, facing it, throwing
    whenever the gauge allows."""
    near, far = THROW_RANGE.get(kind, DEFAULT_RANGE)
    d = target_x - player["x"]
    toward, away = ("RIGHT", "LEFT") if d > 0 else ("LEFT", "RIGHT")
    can_throw = player["power"] > THROW_COST
    if abs(d) > far:
        return chunk_steps(toward, False)
    if abs(d) < near:
        return chunk_steps(away, False)
    if player["facingRight"] == (d > 0):
        return chunk_steps("", can_throw)
    # Turn on the spot (a frame's step) and throw.
    return ["1 " + toward, "1 " + toward + (" Z" if can_throw else ""), str(CHUNK - 2)]


# The Priest floats at its idle height (view top + 320) within a standing
# throw's reach, and sinks 80 pixels higher for its wind ring, in reach of a
# throw at a jump's top. Its fire ring is cast from the view's top, out of
# reach, and while its earth hands rise it cannot be hurt.
PRIEST_IDLE_DY, PRIEST_RING_DY = 320, 240
PRIEST_RANGE = THROW_RANGE[20]


def jump_throw(toward):
    """A jump straight up, turning to face the target, with a throw at its top."""
    return [f"1 {toward} X".strip(), "18 X", "1 X Z", "10"]


def priest_guess(frame, player, boss):
    top = frame["scroll"][1]
    left = frame["scroll"][0]
    # Its black summons rush at the player, cannot be hurt, and cost more
    # life than all its spells: one coming at body height is jumped over,
    # a full jump begun when it is a little over a body's width away.
    summons = [e for e in frame["enemies"] if e[0] == 27 and abs(e[2] - player["y"]) < 40
               and 24 < abs(e[1] - player["x"]) < 70]
    if summons and player["onGround"]:
        return ["1 X", "29 X"]
    parked = boss[1] == 0 and boss[2] == 0
    earth = any(e[0] == 24 for e in frame["enemies"])
    if parked or earth or boss[2] < top + PRIEST_RING_DY - 20:
        # Out of reach: keep to the room's middle, ready, saving the gauge.
        return keep_throwing_distance(dict(player, power=0), left + 320, 20)
    d = boss[1] - player["x"]
    toward = "RIGHT" if d > 0 else "LEFT"
    if boss[2] < top + PRIEST_IDLE_DY - 40:
        near, far = PRIEST_RANGE
        if abs(d) > far + 20:
            return chunk_steps(toward, False)
        if abs(d) < near - 20:
            return chunk_steps("LEFT" if d > 0 else "RIGHT", False)
        if player["power"] > THROW_COST and player["onGround"]:
            return jump_throw(toward if player["facingRight"] != (d > 0) else "")
        return chunk_steps("", False)
    return keep_throwing_distance(player, boss[1], 20)


def suggestion(frame, kind):
    """A first guess for the next chunk. Only when the guess costs life are
    all the candidates played."""
    bosses = [e for e in frame["enemies"] if e[0] == kind]
    player = frame["player"]
    if not bosses or not player:
        return chunk_steps("", True)
    boss = bosses[0]
    if kind == 20:
        return priest_guess(frame, player, boss)
    if kind == 15:
        # The Man-eater is only in reach low down, after a dive: while it is
        # out of sight above, keep walking so that the dive, aimed where the
        # player was, misses; while it hangs high, beat back the tendrils.
        if boss[2] < 2700:
            left, right = frame["scroll"][0] + 60, frame["scroll"][0] + 580
            ahead = player["x"] < right if player["facingRight"] else player["x"] <= left
            return chunk_steps("RIGHT" if ahead else "LEFT", False)
        if boss[2] < 2900:
            tendrils = [e for e in frame["enemies"] if e[0] == 16]
            if tendrils:
                nearest = min(tendrils, key=lambda e: abs(e[1] - player["x"]))
                return keep_throwing_distance(player, nearest[1], kind)
    return keep_throwing_distance(player, boss[1], kind)


def score(frame, kind, full_life):
    if frame is None:
        return -1e9
    if frame["stageState"] != 0 or frame["bossDying"]:
        return 1e9
    player = frame["player"] or {"life": 0, "x": 0}
    bosses = [e for e in frame["enemies"] if e[0] == kind]
    life = bosses[0][3] if bosses else full_life
    # Torches fly about 90 pixels: stay about that far from the boss (a
    # small pull, worth less than a hit either way).
    distance = abs(abs(player["x"] - bosses[0][1]) - 90) if bosses else 0
    return -life * 100 + player["life"] * 300 + frame["lives"] * 1000 - min(distance, 300) * 0.1


# A hit taken sends the search this many chunks back, once per point, to
# choose there among all the moves with a longer look-ahead: the greedy
# guess often walks into what it only sees coming too late.
BACKTRACK = 3
PAIRS = [a + b for a in CANDIDATES for b in CANDIDATES if len(a) == len(b)]


def search_fight(room, steps, start, args):
    """Chunks from the prefix until the boss dies; returns all the steps."""
    full = boss_life(start, args.boss)
    tail = [str(args.lookahead)]
    long_tail = [str(args.lookahead * 2)]
    now = start
    marks = []      # len(steps) at each chunk's start
    retried = set()
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        def best_of_all(look, moves=CANDIDATES):
            """The best of the moves here and the state after it."""
            runs = list(pool.map(lambda c: room.play(steps + c + look, back=pumps(look)), moves))
            scores = [score(r[1], args.boss, full) for r in runs]
            best = max(range(len(moves)), key=lambda i: scores[i])
            return moves[best], runs[best][0]

        for n in range(args.max_chunks):
            before = now
            marks.append(len(steps))
            guess = suggestion(now, args.boss)
            # The state after a chunk is read from the run that tried it, a
            # look-ahead before its end, instead of a run of its own.
            after, guessed = room.play(steps + guess + tail, back=pumps(tail))
            if guessed and guessed["player"] and guessed["player"]["life"] >= now["player"]["life"] \
                    and guessed["lives"] == now["lives"]:
                steps += guess
            else:
                move, after = best_of_all(tail)
                steps += move
            now = after if after is not None else room.play(steps)
            hit = now["lives"] < before["lives"] or (now["player"] and before["player"] and
                                                      now["player"]["life"] < before["player"]["life"])
            if hit and len(marks) > BACKTRACK and marks[-BACKTRACK - 1] not in retried:
                cut = marks[-BACKTRACK - 1]
                retried.add(cut)
                del steps[cut:]
                del marks[-BACKTRACK:]
                # Two chunks at a time here: what a move leads into shows only
                # after the next one.
                move, _ = best_of_all(long_tail, PAIRS)
                steps += move[:len(move) // 2]
                now = room.play(steps)
                print(f"chunk {n}: back to f {now['f']} after a hit", flush=True)
            with open(args.out + ".partial", "w") as out:
                out.write(room.text(steps))
            bosses = [e for e in now["enemies"] if e[0] == args.boss]
            print(f"chunk {n}: f {now['f']} boss {bosses and [round(bosses[0][1]), bosses[0][3]]} "
                  f"x {now['player'] and round(now['player']['x'])} "
                  f"player {now['player'] and now['player']['life']} lives {now['lives']} state {now['stageState']}",
                  flush=True)
            if now["stageState"] != 0 or now["bossDying"]:
                return steps
            if now["lives"] < start["lives"]:
                sys.exit("the player lost a life: no winning replay found")
    sys.exit("no win within --max-chunks")


# The moves of a traversal: walking, jumping long and short, and waiting
# (a plank to come back, an enemy to pass), each with or without a throw.
WAY_CHUNK = 10
WAY_MOVES = ["RIGHT", "RIGHT X", "LEFT", "LEFT X", "X", "", "UP", "DOWN"]
WAY_CANDIDATES = [[f"{WAY_CHUNK} {m}".rstrip()] for m in WAY_MOVES] + \
    [[f"1 {m} Z".replace("  ", " ").strip(), f"{WAY_CHUNK - 1} {m}".rstrip()] for m in ("RIGHT", "")]


def way_score(frame, target, lives):
    """How near a run's last frame is to the target (x, y or None, map):
    another map than the target counts as far, a lost life as failure, and
    every point of life is worth 100 pixels."""
    target_x, target_y, target_map = target
    if frame is None or frame["player"] is None:
        return -1e9
    if frame["lives"] is None or frame["lives"] < lives:
        return -1e9
    player = frame["player"]
    if frame["map"] != target_map:
        return -1e6 + player["x"] + player["life"] * 100
    off = abs(target_x - player["x"]) + (abs(target_y - player["y"]) if target_y is not None else 0)
    return -off + player["life"] * 100 + (2 if player["onGround"] else 0)


def search_way(room, steps, target, lookahead, max_chunks):
    """Greedy chunks towards target (x, y or None, map); returns the steps
    added."""
    target_x, target_y, target_map = target
    start = room.play(steps)
    if start is None:
        sys.exit("the prefix does not reach story mode")
    lives = start["lives"]
    added = []
    tail = [str(lookahead)] if lookahead else []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for n in range(max_chunks):
            runs = list(pool.map(lambda c: room.play(steps + added + c + tail), WAY_CANDIDATES))
            scores = [way_score(r, target, lives) for r in runs]
            best = max(range(len(WAY_CANDIDATES)), key=lambda i: scores[i])
            if scores[best] <= -1e9:
                sys.exit("every move loses a life here")
            added += WAY_CANDIDATES[best]
            now = room.play(steps + added)
            player = now["player"] or {}
            print(f"chunk {n}: f {now['f']} map {now['map']} x {round(player.get('x', 0))} "
                  f"y {round(player.get('y', 0))} life {player.get('life')} lives {now['lives']}", flush=True)
            if now["map"] == target_map and abs(player.get("x", 0) - target_x) < 16 and \
                    (target_y is None or abs(player.get("y", 0) - target_y) < 24):
                break
    return added


def merged(steps):
    """Steps with neighbouring lines of the same input joined."""
    out = []
    for step in steps:
        count, _, held = step.partition(" ")
        if out:
            last_count, _, last_held = out[-1].partition(" ")
            if last_held == held:
                out[-1] = f"{int(last_count) + int(count)} {held}".rstrip()
                continue
        out.append(step)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the release build's game folder")
    parser.add_argument("--map", help="the fixture room's map source (none: the game's own stages)")
    parser.add_argument("--stage", type=int, required=True)
    parser.add_argument("--boss", type=int, help="the boss's enemy kind")
    parser.add_argument("--reach", help="X,MAP or X,Y,MAP: search the way to that point of the map MAP instead of a fight")
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--tool", default="build/tools/map/kavun_map")
    parser.add_argument("--prefix", default="150|30 RIGHT|300",
                        help="steps up to the fight, '|' between lines (title card, trigger, entrance)")
    parser.add_argument("--lookahead", type=int, default=45)
    parser.add_argument("--work", default="build/replay_search", help="scratch folder for the runs")
    parser.add_argument("--max-chunks", type=int, default=400)
    args = parser.parse_args()

    room = Room(args.game, args.map, args.stage, args.tool, args.seed, args.work)
    steps = args.prefix.split("|")
    if args.reach:
        parts = args.reach.split(",")
        x, y, name = (parts[0], None, parts[1]) if len(parts) == 2 else parts
        added = merged(search_way(room, steps, (float(x), y and float(y), name), args.lookahead, args.max_chunks))
        with open(args.out, "w") as out:
            out.write(room.text(steps + added))
        print("|".join(steps + added))
        shutil.rmtree(room.folder)
        return
    if args.boss is None:
        sys.exit("--boss or --reach is needed")
    start = room.play(steps)
    if boss_life(start, args.boss) is None:
        sys.exit("no boss in the room after the prefix")
    steps = search_fight(room, steps, start, args)
    # Play on through the death effect, the clear and the results.
    steps.append("900")
    with open(args.out, "w") as out:
        out.write(f"kavun-replay 1\nseed {args.seed}\n"
                  f"# beats the boss of {os.path.basename(args.map or f'stage {args.stage}')} from --stage {args.stage}\n" + "".join(s + "\n" for s in steps))
    print(f"{args.out}: {room.runs} runs")
    shutil.rmtree(room.folder)


if __name__ == "__main__":
    main()
