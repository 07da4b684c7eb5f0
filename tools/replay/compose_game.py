#!/usr/bin/env python3
"""Composes the whole game's replay from the stage replays.

    tools/replay/compose_game.py --game build/game --bot build/tools/replay/kavun_bot \
        --keep build/full_game.keep --out tests/data/replays/full_game.replay

With --keep, the run through every stage done is kept in that file, and a
later call goes on from the last one (a fight search takes many minutes).
tools/replay/full_game.keep holds the run through stage 4, its last three
boss fights searched again: remaking full_game.replay from it takes seconds.

Starts on the title with no options, picks STORY, and plays each stage's
clearing replay (tests/data/replays/stageN.replay, made for --stage N) from
the moment its title card shows in the composed run, then the ending, a key
after the staff roll, the final results and back to the title. The joins
are found by running the game headless: the trace's `pumps` field tells how
many replay steps the run had used when a stage's title card first showed.
The way through a stage plays the same as from --stage N once its timed
platforms are in step (a wait at the stage's start), but a boss that draws
on the random numbers meets other ones after the stages before: such a
fight is searched again by kavun_bot from the locked room on.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, '..', '..', 'tests', 'data', 'replays')
BOSSES = [13, 15, 18, 20]  # enemy kinds, by stage
# The period of each stage's timed platform (forest spirits, ruins spores,
# frost planks, castle magic: content/chipsets/*.lua). Their phase follows
# the map's frame counter (the trace's mapTime), which a whole game runs on
# from the stages before: waiting at a stage's start puts the platforms in
# the phase the stage's own replay met.
CYCLES = [180, 210, 210, 160]
ROLL_STANDS = 240 - 4163  # the roll's origin once "AND YOU" stands in the middle


def steps_of(path):
    """The step lines of a replay file, without its header and comments."""
    out = []
    for line in open(path):
        line = line.strip()
        if not line or line.startswith('#') or line.startswith('kavun-replay') or line.startswith('seed ') \
                or line.startswith('pads '):
            continue
        out.append(line)
    return out


def cut(steps, pumps):
    """The first `pumps` pumps of a list of steps."""
    out, used = [], 0
    for line in steps:
        count, _, held = line.partition(' ')
        count = int(count)
        if used + count >= pumps:
            rest = pumps - used
            if rest > 0:
                out.append(f'{rest} {held}'.strip())
            return out
        out.append(line)
        used += count
    return out


def run(game, steps, args=()):
    with tempfile.TemporaryDirectory() as tmp:
        replay = os.path.join(tmp, 'run.replay')
        trace = os.path.join(tmp, 'trace.jsonl')
        with open(replay, 'w') as f:
            f.write('kavun-replay 1\nseed 1\n' + '\n'.join(steps) + '\n')
        subprocess.run([os.path.join(os.path.abspath(game), 'kavun'), '--headless', '--no-render', '--replay', replay,
                        '--trace', trace, *args], cwd=tmp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return [json.loads(line) for line in open(trace)]


def cleared(trace, stage, after):
    """Whether the stage was cleared after flip `after`."""
    return any(line['f'] > after and (line['map'] or '').startswith(f'stage{stage}_')
               and line['stageState'] not in (0, None) for line in trace)


def fight(opts, prefix, boss):
    """The prefix, the fight searched by kavun_bot and the pumps after the win."""
    with tempfile.TemporaryDirectory() as tmp:
        path, out = os.path.join(tmp, 'prefix.replay'), os.path.join(tmp, 'fight.replay')
        with open(path, 'w') as f:
            f.write('kavun-replay 1\nseed 1\n' + '\n'.join(prefix) + '\n')
        subprocess.run([opts.bot, '--game', os.path.abspath(opts.game), '--prefix', path, '--boss', str(boss),
                        '--stage', '0', '--out', out], check=True, stdout=subprocess.DEVNULL)
        return steps_of(out)


def title_card_pumps(trace, stage, after=0):
    """Pumps used before the first flip of a stage's title card (after flip `after`)."""
    for line in trace:
        if line['f'] > after and line['screen'] == 'stageTitle' and line['stage'] == stage:
            return line['pumps'] - 1, line['f']
    return None, None


def map_time(trace, stage, after=0):
    """The map's frame counter when the stage's first map opens (after flip `after`)."""
    return next(line['mapTime'] for line in trace
                if line['f'] > after and (line['map'] or '').startswith(f'stage{stage}_'))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--game', required=True, help='game folder (with its own maps)')
    parser.add_argument('--out', required=True)
    parser.add_argument('--bot', help='kavun_bot, to search a fight again where the stage replay no longer wins it')
    parser.add_argument('--keep', help='file that keeps the run through each stage done, to go on from it later')
    opts = parser.parse_args()

    steps = ['30', '1 Z']  # the title, then STORY
    after, done = 0, 0
    if opts.keep and os.path.exists(opts.keep):
        with open(opts.keep) as f:
            done, after = (int(n) for n in f.readline().split()[2:4])
        steps = steps_of(opts.keep)
        print(f'going on after stage {done} (flip {after})')
    for stage in range(done + 1, 5):
        alone = run(opts.game, steps_of(os.path.join(REPLAYS, f'stage{stage}.replay'))[:1], ['--stage', str(stage)])
        own, _ = title_card_pumps(alone, stage)
        trace = run(opts.game, steps + ['3000'])
        here, flip = title_card_pumps(trace, stage, after)
        if here is None:
            sys.exit(f'stage {stage}: its title card never showed')
        wait = (map_time(alone, stage) - map_time(trace, stage, after)) % CYCLES[stage - 1]
        steps = cut(steps + ['100000'], here - own) + ([str(wait)] if wait else []) + \
            steps_of(os.path.join(REPLAYS, f'stage{stage}.replay'))
        after = flip
        # A boss draws on the random numbers, which the stages before used
        # differently than a run from --stage does: where the fight goes
        # otherwise, it is searched again from the locked room on.
        if not cleared(run(opts.game, steps + ['1200']), stage, flip):
            if not opts.bot:
                sys.exit(f'stage {stage} does not clear in the whole game: give --bot')
            trace = run(opts.game, steps)
            locked = next((line for line in trace if line['f'] > flip and line['lock'] == 1
                           and (line['map'] or '').startswith(f'stage{stage}_') and line['volume']['boss'] is not None),
                          None)
            if locked is None:
                sys.exit(f'stage {stage}: the way to the boss goes otherwise in the whole game; search it again '
                         f'(boss_search.py --reach) from flip {flip}')
            steps = fight(opts, cut(steps, locked['pumps']), BOSSES[stage - 1])
            if not cleared(run(opts.game, steps + ['1200']), stage, flip):
                sys.exit(f'stage {stage}: the searched fight does not clear it')
        print(f'stage {stage}: joined at pump {here - own} (flip {flip}), waiting {wait} frames')
        if opts.keep:
            with open(opts.keep, 'w') as f:
                f.write(f'# through {stage} {flip}\n' + '\n'.join(steps) + '\n')
    # The ending's scenes and roll, a key once the roll stands (its last
    # line in the middle), the final results, and the title again.
    used = sum(int(line.split()[0]) for line in steps)
    trace = run(opts.game, steps + ['30000'])
    stands = next((line['pumps'] for line in trace if (line['ending'] or {}).get('origin') == ROLL_STANDS), None)
    if stands is None:
        sys.exit('the staff roll never comes to a stand')
    steps += [str(stands - used + 30), '1 Z', '400', '1 Z', '300']
    trace = run(opts.game, steps)
    scenes = [line['scene'] for line in trace]
    if 6 not in scenes or scenes[-1] != 2:
        sys.exit('the composed run does not reach the ending and the title again')
    with open(opts.out, 'w') as f:
        f.write('kavun-replay 1\nseed 1\n# the whole game from the title: stages 1-4, the ending, the final results,\n'
                '# the title again (tools/replay/compose_game.py)\n' + '\n'.join(steps) + '\n')
    print(f'{opts.out}: {len(trace)} flips')


if __name__ == '__main__':
    main()
