"""What every effect is made of, by its resource path. Sizes are metres: a bullet's dust is a hand across, a
grenade's fireball a few metres, a boss's death blast bigger than the boss.

Hit effects are placed by the impact code at the hit point and turned so that their forward (+z) points away
from the surface, towards the shooter; their sprays open along +z. Skill, blast and gun effects come from the
effect pool and play once each time they are spawned (on by themselves when switched on)."""
from fx import (ADD, ALPHA, FADE_OUT, FIRE_FADE, bolt, bolt_points, drops, effect, fireball, flash, glow, hole, line, puff,
                ring_wave, rotate_y, shards, smoke, sparks, system)

BLOOD = ("#7A0A0A", "#B01818")
BLOOD_MIST = ("#7A0C0CD0", "#A01818D0")
# Blood seen from afar is lighter: the dark red of a near wound is lost against a dark door at 25 m.
FAR_BLOOD = ("#A01010", "#D02020")
FAR_BLOOD_MIST = ("#A81414D0", "#D02828D0")
DUST = ("#7E705E", "#A39480")
DIRT = ("#3E3226", "#5E4C38")
ICE = ("#CFEFFF", "#8FD3FF")
POISON = ("#3FA02A", "#8BE04A")
WOOD = ("#6E4522", "#A0703C")


# ---- bullets ----------------------------------------------------------------------------------------------

def hit_wall(shotgun=False):
    k = 3 if shotgun else 1
    return [
        flash("Flash", (0.08, 0.14), "#FFE9B0", life=0.05),
        puff("Dust", 3 * k, (0.12, 0.22), DUST, shape=("Cone", 0.03 * k, 35 + 10 * k)),
        drops("Chips", 5 * k, (1.0, 2.6), (0.012, 0.025), DIRT, shape=("Cone", 0.02 * k, 45), gravity=1.4,
              life=(0.3, 0.6)),
        hole("Hole", 0.05, count=k, spread=0.12 if shotgun else 0.0),
    ]


def hit_ground(shotgun=False):
    k = 3 if shotgun else 1
    return [
        drops("Dirt", 7 * k, (1.2, 3.0), (0.015, 0.035), DIRT, shape=("Cone", 0.03 * k, 22), gravity=1.6,
              life=(0.35, 0.7)),
        puff("Dust", 3 * k, (0.15, 0.3), DUST, speed=(0.4, 0.9), shape=("Cone", 0.04 * k, 25)),
        hole("Hole", 0.045, count=k, spread=0.15 if shotgun else 0.0),
    ]


def hit_iron(shotgun=False):
    k = 2 if shotgun else 1
    return [
        flash("Flash", (0.12, 0.2), "#FFF6D8", life=0.05),
        sparks("Sparks", 12 * k, (2.5, 6.5), shape=("Cone", 0.01 * k, 55)),
        puff("Smoke", 2 * k, (0.1, 0.18), ("#6A6A6A", "#8A8A8A"), life=(0.4, 0.7)),
    ]


def blood(scale=1.0, mist=True, count=10, pop=0.5, color=BLOOD, mist_color=BLOOD_MIST):
    """A bullet in flesh: a dark red splat at the wound, a spray of drops streaking out and falling, red mist.
    pop: the splat's size on its first frame, as a share of its full size."""
    parts = [
        system("Splat", life=0.5, speed=0, size=(0.26 * scale, 0.36 * scale), color=color, texture="Splat",
               shader=ALPHA, count=1, shape=("Sphere", 0.0), grow=[(0, pop), (0.2, 1.0), (1, 1.15)],
               fade=[(0, "#FFFFFFFF"), (0.6, "#FFFFFFE0"), (1, "#FFFFFF00")]),
        drops("Drops", count, (0.8 * scale, 2.4 * scale), (0.025 * scale, 0.05 * scale), color,
              shape=("Cone", 0.02, 40), gravity=1.2),
    ]
    if mist:
        parts.append(puff("Spray", 5, (0.2 * scale, 0.4 * scale), mist_color, life=(0.3, 0.5),
                          speed=(0.3 * scale, 0.9 * scale), texture="SoftDot"))
        parts.append(system("Streaks", life=(0.2, 0.35), speed=(1.5 * scale, 3.5 * scale),
                            size=(0.02 * scale, 0.035 * scale), color=color, texture="Spark", shader=ALPHA,
                            count=count, gravity=1.0, shape=("Cone", 0.01, 30), mode="Stretch", length=5,
                            rotation=0, fade=[(0, "#FFFFFFFF"), (0.7, "#FFFFFFFF"), (1, "#FFFFFF00")]))
    return parts


def body_explosion(scale=1.0):
    # A body bursting: a red cloud, flesh chunks and a rain of drops.
    return [
        puff("Mist", 8, (0.4 * scale, 0.8 * scale), BLOOD_MIST, life=(0.5, 0.9), speed=(0.6, 1.6),
             shape=("Sphere", 0.2 * scale), texture="SoftDot"),
        drops("Chunks", 10, (1.5, 4.0), (0.06 * scale, 0.12 * scale), ("#4A0808", "#7A2A22"),
              shape=("Sphere", 0.15 * scale), gravity=1.5, life=(0.7, 1.2)),
        drops("Drops", 24, (2.0, 5.0), (0.025, 0.05), BLOOD, shape=("Sphere", 0.15 * scale), gravity=1.3),
        system("Splat", life=0.35, speed=0, size=0.6 * scale, color=BLOOD, texture="Splat", shader=ALPHA, count=2,
               shape=("Sphere", 0.1), grow=[(0, 0.4), (0.3, 1.0), (1, 1.2)], fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]),
    ]


def shield_wood():
    return [
        shards("Splinters", 9, (1.2, 3.0), (0.03, 0.07), WOOD, shape=("Sphere", 0.03), life=(0.4, 0.8)),
        puff("Dust", 3, (0.12, 0.25), ("#8A7456", "#A89070")),
    ]


def shield_iron():
    return [
        flash("Flash", (0.15, 0.25), "#FFF6D8", life=0.06),
        sparks("Sparks", 16, (3.0, 7.0), shape=("Cone", 0.02, 65)),
    ]


def ice_burst(scale=1.0):
    return [
        flash("Flash", 0.6 * scale, "#DDF4FF", life=0.1),
        shards("Shards", 18, (1.5 * scale, 4.0 * scale), (0.12 * scale, 0.24 * scale), ICE, shader=ADD,
               shape=("Sphere", 0.15 * scale), gravity=1.0),
        puff("Frost", 8, (0.4 * scale, 0.8 * scale), ("#BFE6FF", "#E8F7FF"), life=(0.6, 1.1),
             speed=(0.3, 0.9), shape=("Sphere", 0.2 * scale), texture="SoftDot"),
    ]


def servant_dead():
    # A summoned servant falls apart into a dark, violet-tinged smoke with a few embers.
    return [
        smoke("Smoke", 0.6, count=10, color=("#241A2A", "#3E2E48"), delay=0, life=(0.8, 1.4)),
        sparks("Embers", 10, (0.8, 2.0), color=("#C080FF", "#FF90D0"), gravity=-0.1, life=(0.5, 0.9)),
        flash("Flash", 0.5, "#B890FF", life=0.1),
    ]


def pumpkin(high=False):
    k = 1.5 if high else 1.0
    return [
        drops("Chunks", int(10 * k), (1.5, 3.5 * k), (0.05, 0.1 * k), ("#D8661A", "#F08A2A"),
              shape=("Sphere", 0.08), gravity=1.4, life=(0.6, 1.0)),
        drops("Seeds", int(14 * k), (1.0, 3.0), (0.015, 0.03), ("#F2E2A0", "#E8CF7A"), shape=("Sphere", 0.05),
              gravity=1.2),
        puff("Pulp", 4, (0.25 * k, 0.45 * k), ("#C8601A", "#E88A30"), life=(0.3, 0.5), texture="SoftDot"),
    ]


def firework(scale=1.0):
    parts = [system("Rise", life=0.5, speed=2.0 * scale, size=0.06, color="#FFE9B0", rate=24, duration=0.45,
                    shape=("Cone", 0.01, 6), fade=FADE_OUT, rotation=0, gravity=0)]
    colours = ["#FFD34A", "#FF5A4A", "#5AD0FF", "#9CFF6A"]
    offsets = [(0, 1.0, 0), (-0.4, 1.3, 0.1), (0.45, 1.2, -0.1), (0.05, 1.5, 0)]
    for k, (c, off) in enumerate(zip(colours, offsets)):
        parts.append(system("Burst%d" % k, life=(0.9, 1.4), speed=(1.1 * scale, 1.6 * scale), size=(0.06, 0.1),
                            color=c, count=60, delay=0.4 + 0.35 * k, gravity=0.08, shape=("Sphere", 0.03),
                            pos=tuple(x * scale for x in off),
                            fade=[(0, "#FFFFFFFF"), (0.6, c + "FF"), (1, c + "00")]))
    return parts


def end_game():
    """The won result screen's decoration: a blue rain of sparks falling over it, a gold burst from the middle
    skull and a warm glow behind the skulls. The parts sit in the screen's layout (four metres ahead, shrunk
    towards the eye to float 0.7 m before it): positions and particle sizes are in the layout's units, which the
    shrink scales; speeds and gravity are the world's, so they are the shrunk ones (a metre a second is 5.7 layout
    units). Each system starts when it is switched on."""
    rain = system("BlueRain", life=(1.4, 2.0), speed=(0.16, 0.26), size=(0.05, 0.08), color=("#5AB4FF", "#B8E4FF"),
                  texture="Spark", rate=40, duration=2.5, gravity=0.012, shape=("Box", (3.2, 0.05, 0.05)),
                  mode="Stretch", length=4.0, vscale=0.02, fade=FADE_OUT, rotation=0, pos=(0, 2.6, 3.8),
                  rot=(90, 0, 0), max_particles=180)
    burst = system("Explosion", life=(0.8, 1.3), speed=(0.08, 0.18), size=(0.05, 0.08), color=("#FFF2C0", "#FFC23A"),
                   texture="Spark", count=40, gravity=0.02, shape=("Circle", 0.05), mode="Stretch", length=2.5,
                   vscale=0.02, pos=(0, 1.95, 3.8), fade=[(0, "#FFFFFFFF"), (0.6, "#FFD34AFF"), (1, "#FFD34A00")])
    halo = system("Glow", life=2.0, speed=0, size=1.3, color="#FFD76AB0", texture="SoftDot", count=1,
                  shape=("Sphere", 0.0), pos=(0, 1.95, 4.0), fade=[(0, "#FFFFFF00"), (0.15, "#FFFFFFFF"), (1, "#FFFFFF00")],
                  grow=[(0, 0.5), (0.3, 1.0), (1, 1.3)])
    return [rain, burst, halo]


def gift():
    return [
        flash("Flash", 0.5, "#FFE68A", life=0.15),
        system("Stars", life=(0.6, 1.0), speed=(0.6, 1.6), size=(0.06, 0.12), color=("#FFE27A", "#FFFFFF"),
               texture="Flare", count=18, gravity=-0.05, shape=("Sphere", 0.1), fade=FADE_OUT),
        ring_wave("Ring", 1.2, "#FFD860", life=0.5),
    ]


def poison_splash():
    return [
        system("Splat", life=0.35, speed=0, size=(0.2, 0.28), color=POISON, texture="Splat", shader=ALPHA, count=1,
               shape=("Sphere", 0.0), grow=[(0, 0.5), (0.3, 1.0), (1, 1.15)], fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]),
        drops("Goo", 12, (1.0, 2.8), (0.025, 0.05), POISON, gravity=1.1),
        puff("Fumes", 4, (0.2, 0.4), ("#4E9A2A80", "#7ACC40A0"), life=(0.6, 1.0), rise=-0.05, texture="SoftDot"),
    ]


# ---- blasts -----------------------------------------------------------------------------------------------

def explosion(scale=1.0, smoke_count=10, debris=True, ring=False, core=False, glare=1.0):
    """An orange-yellow flash, fire that swells and rises, sparks, then dark smoke.
    core: a body of alpha-blended flame under the additive fire, which keeps its orange against pale walls (the
    additive fire alone washes out to pink there). glare: the flash's and glow's share of the blast's size (a big
    blast with a full glare whitens the whole view)."""
    parts = [
        flash("Flash", 2.2 * scale * glare, "#FFF0B8", life=0.12),
        glow("Glow", 3.0 * scale * glare, "#FF9A3080", life=0.35),
    ]
    if core:
        parts.append(system("Core", life=(0.35, 0.6), speed=(0.6 * scale, 1.6 * scale),
                            size=(0.5 * scale, 0.9 * scale), color=("#FF9A28", "#E8560E"), texture="Smoke",
                            shader=ALPHA, count=14, gravity=-0.12, shape=("Sphere", 0.2 * scale),
                            fade=[(0, "#FFFFFFFF"), (0.5, "#FFB070E0"), (1, "#40100000")],
                            grow=[(0, 0.5), (0.4, 1.1), (1, 1.3)]))
    parts += [
        fireball("Fire", scale, count=int(22 + 6 * scale)),
        sparks("Sparks", int(20 * scale ** 0.5) + 6, (4.0 * scale, 9.0 * scale), life=(0.3, 0.7),
               size=(0.04, 0.08), gravity=0.8, shape=("Sphere", 0.2 * scale)),
        smoke("Smoke", scale, count=smoke_count, delay=0.45, color=("#45403A", "#68615A")),
    ]
    if debris:
        parts.append(drops("Debris", 10, (2.0 * scale, 5.0 * scale), (0.04, 0.09), ("#2A2420", "#4A4038"),
                           shape=("Hemisphere", 0.2 * scale), gravity=1.5, life=(0.6, 1.1)))
    if ring:
        parts.append(ring_wave("Wave", 8.0 * scale, "#FFB060", life=0.5))
    return parts


def stone_explosion():
    # A thrown stone breaking: grey chunks and a dust cloud, no fire.
    return [
        drops("Rocks", 14, (1.5, 4.0), (0.08, 0.18), ("#5A5550", "#7E7872"), shape=("Sphere", 0.2), gravity=1.6,
              life=(0.6, 1.0)),
        puff("Dust", 10, (0.6, 1.2), DUST, life=(0.9, 1.5), speed=(0.6, 1.5), shape=("Sphere", 0.3)),
    ]


def acid_ball():
    # The spitter's acid ball in flight: a green glowing core leaving drips and fumes behind.
    return [
        system("Core", life=0.2, speed=0, size=(0.3, 0.38), color=("#8CFF4A", "#C8FF80"), rate=30, loop=True,
               shape=("Sphere", 0.02), space="Local", fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF40")]),
        system("Drips", life=(0.4, 0.7), speed=(0.1, 0.4), size=(0.04, 0.08), color=POISON, texture="Droplet",
               shader=ALPHA, rate=20, loop=True, gravity=0.8, shape=("Sphere", 0.12), fade=FADE_OUT),
        system("Fumes", life=(0.5, 0.9), speed=(0.05, 0.2), size=(0.15, 0.3), color=("#4E9A2A80", "#7ACC4080"),
               texture="Smoke", shader=ALPHA, rate=12, loop=True, gravity=-0.05, shape=("Sphere", 0.12),
               grow=[(0, 0.6), (1, 1.6)], fade=[(0, "#FFFFFF00"), (0.2, "#FFFFFFB0"), (1, "#FFFFFF00")]),
    ]


def sacred_ground():
    # Holy ground under the player: a slow golden ring on the floor and motes of light drifting up.
    return [
        system("Ring", life=1.2, speed=0, size=3.0, color="#FFE08A", texture="Ring", rate=1.6, loop=True,
               shape=("Sphere", 0.0), mode="HorizontalBillboard", rotation=0,
               fade=[(0, "#FFFFFF00"), (0.3, "#FFFFFFC0"), (1, "#FFFFFF00")], grow=[(0, 0.8), (1, 1.05)]),
        system("Motes", life=(1.0, 1.8), speed=(0.2, 0.5), size=(0.04, 0.08), color=("#FFF2B0", "#FFD060"),
               texture="Flare", rate=14, loop=True, shape=("Circle", 1.4), rot=(-90, 0, 0), fade=FADE_OUT),
    ]


# ---- elements ---------------------------------------------------------------------------------------------

def flames(name, size, rate, duration=2.0, loop=False, radius=0.15, space="World", colors=("#FFE27A", "#FF7A20")):
    """Licking flames: short-lived additive puffs rising and shrinking."""
    return system(name, life=(0.35, 0.6), speed=(0.3, 0.8), size=(size * 0.6, size), color=colors, texture="Smoke",
                  rate=rate, duration=duration, loop=loop, gravity=-0.25, shape=("Sphere", radius), space=space,
                  fade=FIRE_FADE, grow=[(0, 0.8), (0.5, 1.0), (1, 0.3)])


def embers(name, rate, duration=2.0, loop=False, radius=0.15):
    return system(name, life=(0.6, 1.1), speed=(0.4, 1.2), size=(0.02, 0.04), color=("#FFD070", "#FF6020"),
                  texture="Spark", rate=rate, duration=duration, loop=loop, gravity=-0.2, shape=("Sphere", radius),
                  mode="Stretch", length=2.5, rotation=0, fade=FADE_OUT)


def fire_cast(scale=1.0, colors=("#FFE27A", "#FF7A20")):
    return [
        glow("Glow", 0.5 * scale, "#FF9A30A0", life=0.6),
        flames("Flames", 0.25 * scale, 40, duration=0.6, radius=0.08 * scale, colors=colors),
        embers("Embers", 20, duration=0.6, radius=0.1 * scale),
    ]


def fire_bullet():
    # A fireball in flight: a hot core and flames left behind along its path.
    return [
        system("Core", life=0.15, speed=0, size=(0.3, 0.4), color=("#FFF4C0", "#FFD070"), rate=40, loop=True,
               shape=("Sphere", 0.0), space="Local", fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF60")]),
        flames("Flames", 0.3, 50, loop=True, radius=0.08),
        embers("Embers", 20, loop=True, radius=0.08),
        {"name": "Trail", "components": [{"type": "TrailRenderer", "time": 0.25, "startWidth": 0.25,
                                          "endWidth": 0.02, "startColor": "#FFB040C0", "endColor": "#FF400000",
                                          "material": {"shader": ADD, "color": "#FFFFFF"}}]},
    ]


def on_part_fire():
    # A burning body part: flames and smoke for the two seconds the burn lasts.
    return [
        flames("Flames", 0.28, 30, duration=2.0, radius=0.12),
        embers("Embers", 10, duration=2.0, radius=0.12),
        system("Smoke", life=(0.8, 1.3), speed=(0.3, 0.6), size=(0.2, 0.35), color=("#2E2A26", "#4A443E"),
               texture="Smoke", shader=ALPHA, rate=8, duration=2.0, gravity=-0.06, shape=("Sphere", 0.1),
               fade=[(0, "#FFFFFF00"), (0.2, "#FFFFFF90"), (1, "#FFFFFF00")], grow=[(0, 0.6), (1, 2.0)]),
    ]


def fire_end():
    return [
        smoke("Smoke", 0.4, count=6, delay=0, life=(0.8, 1.3)),
        system("Sparks", life=(0.4, 0.8), speed=(0.4, 1.2), size=(0.02, 0.04), color=("#FFD070", "#FF6020"),
               texture="Spark", count=12, gravity=-0.1, shape=("Sphere", 0.1), mode="Stretch", length=2.5,
               rotation=0, fade=FADE_OUT),
    ]


def ice_cast():
    return [
        glow("Glow", 0.5, "#9AD8FFA0", life=0.6),
        system("Frost", life=(0.4, 0.7), speed=(0.2, 0.6), size=(0.08, 0.16), color=ICE, texture="Shard",
               rate=40, duration=0.6, shape=("Sphere", 0.1), fade=FADE_OUT, gravity=-0.05),
        system("Glitter", life=(0.3, 0.6), speed=(0.3, 0.9), size=(0.03, 0.06), color=("#FFFFFF", "#BFEFFF"),
               texture="Flare", rate=30, duration=0.6, shape=("Sphere", 0.12), fade=FADE_OUT),
    ]


def ice_on_part():
    # Frozen: a cluster of pale crystals that stays for the freeze, with cold mist rolling off.
    return [
        system("Crystals", life=2.0, speed=(0.0, 0.05), size=(0.12, 0.22), color=ICE, texture="Shard",
               count=10, shape=("Sphere", 0.14), space="Local", fade=[(0, "#FFFFFF00"), (0.1, "#FFFFFFE0"),
                                                                       (0.85, "#FFFFFFE0"), (1, "#FFFFFF00")],
               grow=[(0, 0.3), (0.1, 1.0), (1, 1.0)]),
        system("Mist", life=(0.8, 1.2), speed=(0.05, 0.2), size=(0.2, 0.35), color=("#CFEFFF80", "#FFFFFF80"),
               texture="Smoke", shader=ALPHA, rate=8, duration=2.0, gravity=0.02, shape=("Sphere", 0.15),
               fade=[(0, "#FFFFFF00"), (0.3, "#FFFFFF90"), (1, "#FFFFFF00")], grow=[(0, 0.6), (1, 1.6)]),
    ]


def ice_end():
    return [
        shards("Shatter", 14, (0.8, 2.2), (0.06, 0.14), ICE, shader=ADD, shape=("Sphere", 0.15), gravity=1.4),
        puff("Frost", 4, (0.2, 0.4), ("#CFEFFF", "#FFFFFF"), texture="SoftDot"),
    ]


def light_cast():
    return [
        glow("Glow", 0.45, "#7FB0FFC0", life=0.6),
        system("Crackle", life=(0.06, 0.14), speed=(1.0, 3.0), size=(0.02, 0.035), color=("#FFFFFF", "#9CC8FF"),
               texture="Spark", rate=60, duration=0.6, shape=("Sphere", 0.06), mode="Stretch", length=4,
               rotation=0, fade=FADE_OUT),
        bolt("Arc1", (0, 0, 0), (0.25, 0.15, 0.1), seed=31, displace=4, width=0.012, jitter=0.03),
        bolt("Arc2", (0, 0, 0), (-0.2, -0.1, 0.15), seed=32, displace=4, width=0.012, jitter=0.03),
    ]


def light_explosion():
    parts = [
        flash("Flash", 1.4, "#E8F0FF", life=0.12),
        glow("Glow", 2.0, "#5A8CFF90", life=0.35),
        sparks("Sparks", 26, (3.0, 7.0), color=("#FFFFFF", "#8CB8FF"), gravity=0.3, life=(0.15, 0.4)),
    ]
    for k in range(4):
        end = rotate_y((0.0, 0.4 - 0.25 * k, 1.1), 90 * k + 20)
        parts.append(bolt("Bolt%d" % k, (0, 0, 0), end, seed=40 + k, displace=8, width=0.03, jitter=0.025))
    return parts


def light_on_part():
    # Electrocuted: sparks crawling over the part and short arcs for two seconds.
    return [
        system("Crackle", life=(0.05, 0.12), speed=(0.6, 2.0), size=(0.02, 0.03), color=("#FFFFFF", "#9CC8FF"),
               texture="Spark", rate=50, duration=2.0, shape=("Sphere", 0.15), mode="Stretch", length=4,
               rotation=0, fade=FADE_OUT),
        system("Glow", life=(0.1, 0.2), speed=0, size=(0.25, 0.4), color="#6A9CFF80", rate=12, duration=2.0,
               shape=("Sphere", 0.12), space="Local", fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]),
        bolt("Arc", (-0.12, 0, 0), (0.12, 0.1, 0.05), seed=51, displace=4, width=0.01, jitter=0.03),
    ]


def lightning(world):
    """The lightning gun's and skill's bolt: one line (the lightning script rebuilds its jagged path and fades it
    at each strike), the glow the script puts on each joint, and sparks at the far end. The authored path is a
    bolt of the same kind, for a strike drawn without the script."""
    pts = bolt_points((0, 0, 0), (0, 0, 6.0), 16, 61, 0.12)
    return [
        line("Bolt", pts, 0.05, "#F4F8FFFF", "#B8D4FFFF", world=world, end_width=0.03),
        system("Glow", life=0.18, speed=0, size=(0.7, 1.0), color="#8CB4FFA0", count=0, loop=True,
               shape=("Sphere", 0.0), fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]),
        sparks("Sparks", 14, (2.0, 5.0), color=("#FFFFFF", "#9CC8FF"), gravity=0.4, life=(0.1, 0.3),
               shape=("Sphere", 0.05)) | {"transform": {"position": [0, 0, 6.0]}},
    ]


def shock_wave():
    # The shock-wave gun's pulse in flight: a bright blue ring facing its flight with a glowing core.
    return [
        system("Ring", life=0.2, speed=0, size=(0.6, 0.7), color="#7FC8FF", texture="Ring", rate=30, loop=True,
               shape=("Sphere", 0.0), space="Local", rotation=0, fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")],
               grow=[(0, 0.6), (1, 1.2)]),
        system("Core", life=0.15, speed=0, size=0.3, color="#DFF2FF", rate=30, loop=True, shape=("Sphere", 0.0),
               space="Local", fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF40")]),
    ]


def flame_jet():
    # The flame thrower's burst in flight: a roll of fire with smoke trailing.
    return [
        flames("Fire", 0.45, 60, loop=True, radius=0.12),
        system("Smoke", life=(0.5, 0.9), speed=(0.1, 0.3), size=(0.3, 0.5), color=("#2E2A26", "#4A443E"),
               texture="Smoke", shader=ALPHA, rate=12, loop=True, gravity=-0.05, shape=("Sphere", 0.1),
               fade=[(0, "#FFFFFF00"), (0.3, "#FFFFFF80"), (1, "#FFFFFF00")], grow=[(0, 0.6), (1, 2.0)]),
    ]


# ---- muzzle flashes ---------------------------------------------------------------------------------------
# (star size, flame colour, cone spread in degrees, side petals) by the gun kind of the gun models.
MUZZLE = {"pistol": (0.12, "#FFC860", 10, 0), "revolver": (0.16, "#FFB848", 12, 2), "smg": (0.11, "#FFC860", 10, 0),
          "rifle": (0.15, "#FFB040", 8, 2), "mg": (0.17, "#FFA838", 10, 2), "shotgun": (0.22, "#FFA030", 22, 4),
          "sniper": (0.2, "#FFB848", 6, 2), "minigun": (0.14, "#FFB040", 10, 3), "flame": (0.18, "#FF8A2A", 18, 0),
          "launcher": (0.2, "#FFA030", 16, 0), "energy": (0.15, "#8CC8FF", 12, 0)}


def muzzle(kind):
    size, colour, spread, petals = MUZZLE[kind]
    parts = [
        system("Star", life=(0.04, 0.06), speed=0, size=(size, size * 1.3), color="#FFF4D8", texture="Flare",
               count=1, space="Local", shape=("Sphere", 0.0), fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]),
        system("Flame", life=(0.04, 0.07), speed=(0.5, 1.5), size=(size * 0.5, size * 0.9), color=colour,
               texture="SoftDot", count=5, space="Local", shape=("Cone", 0.005, spread),
               fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")], grow=[(0, 1.0), (1, 0.4)]),
    ]
    if petals:
        # Side vents of a brake or a compensator: short streaks out to the sides.
        parts.append(system("Petals", life=0.04, speed=(1.5, 2.5), size=(size * 0.2, size * 0.3), color=colour,
                            texture="Spark", count=petals, space="Local", shape=("Circle", 0.005),
                            mode="Stretch", length=3, rotation=0, fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF00")]))
    if kind != "energy":
        parts.append(system("Smoke", life=(0.3, 0.5), speed=(0.2, 0.5), size=(size * 0.4, size * 0.7),
                            color=("#8A847C60", "#A8A29A60"), texture="Smoke", shader=ALPHA, count=2,
                            shape=("Cone", 0.005, 15), gravity=-0.03, grow=[(0, 0.6), (1, 2.0)],
                            fade=[(0, "#FFFFFF00"), (0.2, "#FFFFFF80"), (1, "#FFFFFF00")]))
    return parts


def boss_death_blast():
    return explosion(2.5, smoke_count=16, ring=True) + [
        system("Pillar", life=(0.6, 1.0), speed=(3.0, 6.0), size=(0.8, 1.4), color=("#FFE27A", "#FF8A2A"),
               texture="Smoke", count=18, shape=("Cone", 0.4, 12), rot=(-90, 0, 0), gravity=-0.1,
               fade=FIRE_FADE, grow=[(0, 0.6), (1, 1.4)]),
    ]


def boss_death_smoke():
    return [
        smoke("Smoke", 2.0, count=14, delay=0, life=(2.0, 3.2)),
        embers("Embers", 30, duration=2.0, radius=1.0),
    ]


def bullet_trail_scene():
    """The scene's shared tracer: one stretched streak a shot, flying the route to the hit point in its life."""
    def trail(name, color):
        # Straight along the tracer object's forward, which the script turns to the hit point. The script sets
        # the size and the length scale from the gun's tracer width; the speed stretch makes the streak about a
        # frame's flight long on each side of the bullet, so on the frame after the shot it still reaches back
        # to the muzzle and reads as a line from the gun towards the hit.
        return system(name, life=0.1, speed=300, size=0.04, color=color, texture="Spark", count=0, loop=True,
                      shape=("Cone", 0.0, 0), space="World", rotation=0, mode="Stretch", length=13, vscale=0.8,
                      max_particles=64, fade=[(0, "#FFFFFFFF"), (1, "#FFFFFF80")])
    return [trail("trail", "#FFE0AF"), trail("minigunTrail", "#FFE0AF")]


# Every ConfigEff "eff" row, by path.
HIT = {
    "ShotGunHitWall": lambda: hit_wall(True), "GunHitWall": lambda: hit_wall(),
    "ZombiePartDead": lambda: body_explosion(0.6), "BodyExplosion": lambda: body_explosion(1.0),
    "BeShoot": lambda: blood(), "s_partEx_splash01": lambda: blood(1.3, count=14), "Gift": gift,
    "GunHitIron": lambda: hit_iron(), "ShotGunHitIron": lambda: hit_iron(True),
    "GunHitGround": lambda: hit_ground(), "ShotGunHitGround": lambda: hit_ground(True),
    "MiniGrenadesHit": lambda: explosion(0.6, smoke_count=6, debris=False),
    "GunHitWoodShield": shield_wood, "GunHitIronShield": shield_iron,
    "ZombieIceExplosionDead": lambda: ice_burst(1.2), "ZombieServantDead": servant_dead,
    "Pumpkin_HeadShot": lambda: pumpkin(), "Pumpkin_HeadShot_High": lambda: pumpkin(True),
    "FireWork": lambda: firework(), "BeShoot_01": lambda: blood(0.8, mist=False, count=7),
    "BeShootPoison": poison_splash,
    # The far impacts' rows name the scene's shared far emitters; these templates stand for them in the pool.
    "BulletHitWall_Far": lambda: hit_wall(), "SGBulletHitWall_Far": lambda: hit_wall(True),
    "Eff_BulletHitWall_Metal_Far": lambda: hit_iron(), "SGEff_BulletHitWall_Metal_Far": lambda: hit_iron(True),
    "BulletHitGround_02": lambda: hit_ground(), "SGBulletHitGround_01": lambda: hit_ground(True),
}

# Every ConfigSkillSpAbEff step name, by folder.
SKILL = {
    "Fire": {"Fire_Cast": fire_cast, "Fire_Bullet": fire_bullet, "Fire_Explosion": lambda: explosion(1.0),
             "Fire_OnPart": on_part_fire, "Fire_End": fire_end},
    "Ice": {"Ice_Cast": ice_cast, "Ice_Explosion": lambda: ice_burst(1.5) + [ring_wave("Wave", 5.0, "#BFE8FF")],
            "Ice_OnPart": ice_on_part, "Ice_End": ice_end},
    "Lightning": {"Light_Cast": light_cast, "Light_Explosion": light_explosion, "Light_OnPart": light_on_part,
                  "Light_Link": lambda: lightning(True)},
    "FireEnvir": {"FireEnvir_Explosion": lambda: explosion(1.4, smoke_count=14), "Fire_OnPart": on_part_fire},
    "FireMiniGrenade": {"MiniGrenade_Explosion": lambda: explosion(0.7, smoke_count=6), "Fire_OnPart": on_part_fire},
    "FireSpecal": {"Boss_Cast": lambda: fire_cast(2.0, ("#FFB060", "#D02A10")),
                   "Boss_Explosion": lambda: explosion(2.0, smoke_count=14, ring=True), "Fire_OnPart": on_part_fire},
}

# The other effects the game spawns by path (the start-up prewarm, grenades, the projectile guns, bosses).
NAMED = {
    "sacredGround": sacred_ground,
    # The hand grenade's blast: a fireball some eight metres across, so that at the fifteen to twenty-five metres
    # its one-second fuse carries it, it fills a good part of the view.
    "FX Explosion Fireball Upward Small Ver 2": lambda: explosion(3.4, smoke_count=14, core=True, glare=0.45) + [
        system("Plume", life=(0.5, 0.9), speed=(5.0, 10.0), size=(1.6, 2.6), color=("#FFD070", "#FF7A20"),
               texture="Smoke", count=16, shape=("Cone", 0.8, 15), rot=(-90, 0, 0), gravity=-0.1,
               fade=FIRE_FADE, grow=[(0, 0.6), (1, 1.3)])],
    "FX Explosion MiniGrenades": lambda: explosion(0.7, smoke_count=6),
    "EF_ExplosionStone_01": stone_explosion,
    "acidBallBase": acid_ball,
    "Guns/Lightning": lambda: lightning(True),
    "Guns/ShockWave": shock_wave,
    "Guns/Flame": flame_jet,
    "Boss/BossDeath_Blast": boss_death_blast,
    "Boss/BossDeath_Smoke": boss_death_smoke,
}
NAMED.update({"Muzzle/MuzzleFlash_%s" % k.capitalize(): (lambda k=k: muzzle(k)) for k in MUZZLE})
