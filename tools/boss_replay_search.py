#!/usr/bin/env python3
"""Finds a replay that beats a boss in its fixture room, chunk by chunk.

The game is deterministic for a replay and a seed, so a fight can be built
greedily: from the room's entrance, try each of a few short input chunks
(throw torches facing either way, walk, jump and throw, wait), play the
replay so far plus the chunk headless, and keep the chunk that takes most
life from the boss without costing a life (a chunk is also judged by a
short wait after it, so a torch in flight counts and a hit about to land
does not go unnoticed). When every chunk loses a life, the previous choice
is undone and its next best tried. Stops when the stage is won.

  tools/boss_replay_search.py --exe build/game/kavun --data build/game \
      --map-tool build/tools/map/kavun_map --map tests/data/boss_priest.map \
      --stage 4 --boss 20 --out tests/data/boss_priest_defeat.replay
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

CHUNK = 40
LOOK_AHEAD = 30
THROW = 70  # pixels: a torch thrown from standing lands about 80 ahead


def throws(count, gap):
    return ("1 Z\n%d\n" % (gap - 1)) * count


def candidates():
    chunks = {}
    for d in ("LEFT", "RIGHT"):
        chunks["face %s, throw" % d] = "1 %s\n%d\n" % (d, 2) + throws(4, 9) + "1\n"
        chunks["walk %s, throw" % d] = "16 %s\n" % d + throws(2, 12)
        chunks["walk %s" % d] = "%d %s\n" % (CHUNK, d)
        chunks["step %s" % d] = "10 %s\n%d\n" % (d, CHUNK - 10)
        chunks["jump %s, throw" % d] = "1 %s X\n10 %s X\n1 Z\n%d\n" % (d, d, CHUNK - 12)
        chunks["face %s, jump, throw" % d] = "1 %s\n2\n12 X\n1 Z\n%d\n" % (d, CHUNK - 16)
    chunks["wait"] = "%d\n" % CHUNK
    chunks["duck"] = "%d DOWN\n" % CHUNK
    return chunks


class Game:
    def __init__(self, args):
        self.folder = tempfile.mkdtemp(prefix="kavun_search_")
        shutil.copy(args.exe, os.path.join(self.folder, "kavun"))
        for data in ("img", "snd", "bgm", "chipset", "enemy.lua", "event.lua"):
            os.symlink(os.path.abspath(os.path.join(args.data, data)), os.path.join(self.folder, data))
        maps = os.path.join(self.folder, "map")
        os.mkdir(maps)
        chips = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "chipsets")
        subprocess.run([args.map_tool, "build", args.map, maps, chips], check=True, stdout=subprocess.DEVNULL)
        name = os.path.splitext(os.path.basename(args.map))[0]
        with open(os.path.join(maps, "stage%d.txt" % args.stage), "w") as f:
            f.write("%s\n%d\n" % (name, args.seconds))
        self.stage = args.stage
        self.boss = args.boss
        self.header = "kavun-replay 1\nseed %d\n" % args.seed
        self.runs = 0

    def play(self, steps, tag):
        """Plays a replay; returns (boss life or 0 once beaten, lives, player life, won,
    the last distance across to the boss)."""
        replay = os.path.join(self.folder, "run_%s.replay" % tag)
        trace = os.path.join(self.folder, "trace_%s.jsonl" % tag)
        with open(replay, "w") as f:
            f.write(self.header + steps)
        subprocess.run([os.path.join(self.folder, "kavun"), "--headless", "--no-render", "--stage", str(self.stage),
                        "--replay", replay, "--trace", trace], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.runs += 1
        boss, lives, life, won, seen, gap = 99, 0, 0, False, False, 999.0
        with open(trace) as f:
            for line in f:
                d = json.loads(line)
                if d["scene"] != 3 or d["screen"] is not None:
                    if d["scene"] == 6 or (d["stageState"] or 0) >= 1:
                        won = won or seen
                    continue
                here = [e for e in d["enemies"] if e[0] == self.boss]
                if here:
                    seen = True
                    boss = here[0][3]
                    if d["player"]:
                        gap = abs(here[0][1] - d["player"]["x"])
                elif seen and (d["bossDying"] or d["stageState"] >= 1):
                    boss = 0
                    won = True
                lives = d["lives"]
                life = d["player"]["life"] if d["player"] else 0
        return boss, lives, life, won, gap


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", required=True)
    p.add_argument("--data", required=True, help="a game folder to take img, snd, bgm, chipset and the scripts from")
    p.add_argument("--map-tool", required=True)
    p.add_argument("--map", required=True)
    p.add_argument("--stage", type=int, default=4)
    p.add_argument("--seconds", type=int, default=300)
    p.add_argument("--boss", type=int, required=True, help="the boss's enemy kind")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", required=True)
    p.add_argument("--prefix", default="150\n30 RIGHT\n700\n", help="steps from the start to the fight")
    p.add_argument("--max-chunks", type=int, default=400)
    args = p.parse_args()

    game = Game(args)
    chunks = candidates()
    chosen = []      # (name, steps) of the chunks kept so far
    ranked = []      # for each kept chunk, the alternatives left to try at that point
    base = game.play(args.prefix, "base")
    start_lives = base[1]
    print("start: boss %d, lives %d, life %d" % base[:3], flush=True)
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=2)
    while len(chosen) < args.max_chunks:
        so_far = args.prefix + "".join(s for _, s in chosen)
        jobs = {name: pool.submit(game.play, so_far + steps + "%d\n" % LOOK_AHEAD, "c%d" % i)
                for i, (name, steps) in enumerate(chunks.items())}
        results = []
        for name, job in jobs.items():
            boss, lives, life, won, gap = job.result()
            if won:
                chosen.append((name, chunks[name]))
                write(args, chosen, game)
                print("won after %d chunks (%d runs)" % (len(chosen), game.runs), flush=True)
                return 0
            # A life lost, or about to be (the count drops only after the
            # fall), rules the chunk out.
            if lives < start_lives or life <= 0:
                continue
            # Then, with the same damage, keep within a torch's throw of it.
            results.append(((-boss, life, -abs(gap - THROW), name == "wait"), name))
        results.sort(reverse=True)
        while not results and chosen:
            # Every way on costs a life: take back the last choice.
            chosen.pop()
            results = ranked.pop()
            print("  back to chunk %d" % len(chosen), flush=True)
        if not results:
            print("no way through", file=sys.stderr)
            return 1
        (score, name), rest = results[0], results[1:]
        chosen.append((name, chunks[name]))
        ranked.append(rest)
        print("chunk %d: %-22s boss %d life %d" % (len(chosen), name, -score[0], score[1]), flush=True)
        write(args, chosen, game)
    return 1


def write(args, chosen, game):
    with open(args.out, "w") as f:
        f.write(game.header)
        f.write("# Beats the boss of %s from its entrance (found by tools/boss_replay_search.py).\n"
                % os.path.basename(args.map))
        f.write(args.prefix)
        for name, steps in chosen:
            f.write("# %s\n%s" % (name, steps))
        f.write("%d\n" % 900)  # the death effect and the stage's end


if __name__ == "__main__":
    sys.exit(main())
