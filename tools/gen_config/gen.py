#!/usr/bin/env python3
"""Writes the game's configuration tables under assets/Config (and the build and data-version files).

The tables are tab-separated text in the column order of their record classes (src/foundation/config/).
Everything repetitive (upgrade levels, mission waves, texts by id) is derived here from a few design lists,
so that ids agree across tables: run it after changing a list and commit its output.

    python3 tools/gen_config/gen.py [asset root, default assets]
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')


def num(v):
    """A cell for a number: integers as they are, decimals in plain fixed notation."""
    if isinstance(v, bool):
        return 'True' if v else 'False'
    if isinstance(v, float):
        text = ('%.4f' % v).rstrip('0').rstrip('.')
        return text if text not in ('', '-0') else '0'
    return str(v)


def write(path, header, rows, extra_header=None, comments=()):
    """One table file: the header line(s), optional comment lines, one line per row, one final line break."""
    full = os.path.join(ROOT, path + '.txt')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    lines = ['\t'.join(header)]
    if extra_header is not None:
        lines.append('\t'.join(extra_header))
    lines += list(comments)
    for row in rows:
        assert len(row) == len(header), (path, row)
        lines.append('\t'.join(num(c) for c in row))
    with open(full, 'w', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


# ------------------------------------------------------------------------------------------------ texts by id
# Every text the tables refer to by id lives in ConfigResourceString; ids are handed out by range.
TEXTS = {}


def text(tid, english):
    assert tid not in TEXTS or TEXTS[tid] == english, tid
    TEXTS[tid] = english
    return tid


# ------------------------------------------------------------------------------------------------ guns
# GunType: 1 Normal, 2 ShotGun, 3 AutoAim, 4 MiniGun, 5 MiniGrenades, 6 Lightning, 7 ShockWave, 8 Flame.
#        id pic             display name        type unlock price  coins skulls dmg  bps  clip spread bullets reloadMs
GUNS = [
    (1, 'M1911', 'M1911 Pistol', 1, 1, 0, 0, 0, 40, 30, 8, 1.5, 1, 1200),
    (2, 'MP5', 'MP5 Submachine Gun', 1, 1, 0, 0, 0, 22, 100, 30, 2.5, 1, 1800),
    (3, 'M3S90', 'M3 Super 90', 2, 2, 6000, 0, 0, 28, 12, 7, 8.0, 8, 2600),
    (4, 'P90', 'P90', 1, 3, 9000, 0, 3, 26, 130, 50, 2.0, 1, 2000),
    (5, 'Magnum', 'Magnum Revolver', 1, 4, 12000, 0, 6, 140, 14, 6, 0.8, 1, 2200),
    (6, 'XM1014', 'XM1014 Shotgun', 2, 5, 16000, 0, 9, 34, 25, 8, 7.0, 8, 2400),
    (7, 'AK47', 'AK-47', 1, 6, 21000, 0, 12, 48, 90, 30, 2.2, 1, 2100),
    (8, 'FlameThrower', 'Flame Thrower', 8, 7, 27000, 0, 15, 30, 120, 60, 3.0, 1, 2800),
    (9, 'McMilanCS5', 'McMillan CS5', 1, 8, 34000, 0, 18, 320, 8, 5, 0.3, 1, 2600),
    (10, 'M249', 'M249 Machine Gun', 1, 9, 42000, 0, 21, 44, 140, 100, 3.0, 1, 3600),
    (11, 'M73A2', 'M73 Smart Rifle', 3, 10, 0, 120, 24, 60, 60, 24, 1.5, 3, 2400),
    (12, 'Minigun', 'Minigun', 4, 11, 60000, 0, 27, 36, 250, 200, 4.0, 1, 4200),
    (13, 'MGL', 'MGL Grenade Launcher', 5, 12, 72000, 0, 30, 260, 10, 6, 1.0, 1, 3400),
    (14, 'AS50', 'AS50 Sniper', 1, 13, 0, 180, 33, 520, 10, 5, 0.2, 1, 2800),
    (15, 'SoundBreaker', 'Sound Breaker', 7, 14, 98000, 0, 36, 210, 20, 12, 0.5, 1, 3000),
    (16, 'Tesla', 'Tesla Coil', 6, 15, 0, 240, 39, 120, 30, 20, 0.5, 4, 3000),
    (17, 'Vector', 'Kriss Vector', 1, 16, 128000, 0, 42, 58, 160, 33, 2.0, 1, 1900),
    (18, 'Saiga12', 'Saiga-12', 2, 17, 146000, 0, 45, 52, 40, 10, 6.5, 9, 2500),
    (19, 'Scar', 'SCAR-H', 1, 18, 168000, 0, 48, 92, 100, 20, 1.6, 1, 2200),
    (20, 'Thor', 'Thor Hammer', 6, 19, 0, 320, 51, 190, 35, 25, 0.5, 6, 3200),
]
GUN_BY_PIC = {g[1]: g[0] for g in GUNS}
DEFAULT_SLOT = {1: 2, 2: 3}  # isDefault: 2 goes in slot 0, 3 in slot 1
MAX_LEVEL = 9
# A bullet tracer 4 cm wide: the tracer rule makes it 0.04 x (0.04 x 300 + 1) long plus the template's
# speed stretch, about 10 m at the tracer's 300 m/s. At 1 it was a quad a metre wide and 300 m long, seen as a
# faint haze across the view.
TRACER_WIDTH = 0.04
# The skin folders the gun rig knows; each of these guns ships two skins.
SKINNED = ['M1911', 'MP5', 'M3S90', 'P90', 'Magnum', 'XM1014', 'AK47', 'FlameThrower', 'McMilanCS5', 'M249',
           'M73A2', 'Minigun', 'MGL', 'AS50', 'SoundBreaker']


def gen_guns():
    rows = []
    for (gid, pic, name, gtype, unlock, price, coins, skulls, dmg, bps, clip, spread, bullets, reload) in GUNS:
        text(600 + gid, name)
        rows.append([gid, 600 + gid, unlock, pic, dmg * 3, 100, clip, price, 1 if coins else 0, min(price // 2, 60000),
                     DEFAULT_SLOT.get(gid, 0), 620 + gid, 0, 0, reload, 1000 + 40 * gid, 40 + 5 * gid])
        text(620 + gid, 'A %s for the streets of the dead.' % name)
    write('Config/AllItem/ConfigWeaponVR',
          ['idItem', 'idName', 'levelUnlock', 'picName', 'maxDMG', 'maxACC', 'maxCLIP', 'price', 'priceType',
           'priceSale', 'isDefault', 'idDes', 'priceUnlock', 'priceTypeUnlock', 'timeReload', 'powerRate',
           'goldSkinTotalPieces'], rows)

    up = []
    index = 0
    for (gid, pic, name, gtype, unlock, price, coins, skulls, dmg, bps, clip, spread, bullets, reload) in GUNS:
        for level in range(MAX_LEVEL + 1):
            index += 1
            grow = 1.0 + 0.12 * level
            level_price = price if level == 0 else int((price or coins * 400) * 0.15 * level) + 500
            penetrate = 3 if pic in ('McMilanCS5', 'AS50') else (2 if gtype in (1, 3) else 1)
            radius = {2: 0.12, 5: 1.5, 6: 0.3, 7: 0.6, 8: 0.8}.get(gtype, 0.05)
            # The tracer's width in metres (its length grows with it, so a wide tracer is a long one); the
            # homing gun's column is its head chance in percent.
            trail = 60.0 if gtype == 3 else (0.0 if gtype in (5, 6, 7, 8) else TRACER_WIDTH)
            up.append([gid, 600 + gid, name, index, level, level_price, int(dmg * grow), clip + level // 3,
                       int(bps * (1.0 + 0.03 * level)), 1.0 + 0.1 * level + (1.0 if gtype in (2, 5) else 0.0),
                       bullets, radius, gtype, penetrate, pic in ('AS50', 'McMilanCS5', 'Thor'),
                       trail, max(spread - 0.1 * level, 0.1), skulls if level == 0 else 0,
                       coins if level == 0 else 0])
    write('Config/AllItem/ConfigUpgradeWeaponVR',
          ['idItem', 'idName', 'name', 'index', 'level', '_price', 'damage', 'maxClip', 'bps', 'ragdollForcePower',
           'bulletCount', 'radiusCast', 'gunType', 'penetrateLimit', 'armorPiercing', 'trailSize', 'angle',
           'skulls', 'coins'], up)

    skins = []
    colours = [('FFD27F', 'FFC850'), ('9FE7FF', '6FD3FF')]
    for pic in SKINNED:
        gid = GUN_BY_PIC[pic]
        for k in (1, 2):
            text(640 + 2 * gid + k, '%s %s skin' % (pic, 'Gold' if k == 1 else 'Frost'))
            skins.append([pic, 640 + 2 * gid + k, 0, 'skin_%s_%d' % (pic.lower(), k), 20 * k, k - 1, 2 * k,
                          0.05 * k, 5 * k, colours[k - 1][0], colours[k - 1][1], 0.05 * k, 0.05 * k,
                          0.1 if k == 2 else 0.0, 10 * k])
    write('Config/AllItem/ConfigWeaponSkin',
          ['picName', 'nameID', 'hintID', 'detailID', 'numOfPart', 'inChallengeMode', 'clipSizeExt',
           'criticalRateBonus', 'headShotRate', 'flashEffectColor', 'bulletTrailColor', 'fireRateBonus',
           'accuracyRateBonus', 'iceBulletRate', 'headshotCashBonus'], skins)

    write('Config/AllItem/ConfigUpgradeWeaponLoopInfi',
          ['idItem', 'price', 'damage', 'param1', 'param2', 'param3', 'param4', 'SoLuongDanTangOH100',
           'GiaSuaSungOH100'],
          [[g[0], 2000 + 500 * g[0], g[8] // 10 + 1, 100, 100, 1, 1, 10, 50] for g in GUNS])

    anim = []
    for (gid, pic, name, gtype, *_rest) in GUNS:
        three_step = gtype in (4, 8)  # spin-up, loop, spin-down
        folder = pic

        def clip(part):
            return '%s/%s_%s' % (folder, pic, part)
        shoot_idle = clip('Hand_ShootIdle') if three_step else 'None'
        shoot_end = clip('Hand_ShootEnd') if three_step else 'None'
        sound_start = 95 if gtype == 4 else -1
        # A shot sound per kind of gun; among the plain guns, pistols, submachine guns and snipers have their own.
        plain = 34 if pic == 'M1911' else 106 if pic in ('MP5', 'P90', 'Vector') else \
            105 if pic in ('McMilanCS5', 'AS50') else 8
        sound_shot = {1: plain, 2: 102, 3: 104, 5: 103, 7: 221, 6: 43, 8: 41}.get(gtype, 8)
        sound_end = 96 if gtype == 4 else -1
        anim.append([gid, 'Prefab/Guns/%s/%s' % (folder, pic),
                     clip('Hand_Idle'), clip('Hand_ShootStart'), shoot_idle, shoot_end, clip('Hand_Reload'),
                     clip('Hand_GrenadeStart'), clip('Hand_GrenadeIdle'), clip('Hand_GrenadeEnd'),
                     clip('Hand_ChangeUp'), clip('Hand_ChangeDown'),
                     0.12, -0.18, 0.3, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                     clip('Gun_Idle'), clip('Gun_ShootStart'),
                     clip('Gun_ShootIdle') if three_step else 'None', clip('Gun_ShootEnd') if three_step else 'None',
                     clip('Gun_Reload'), clip('Gun_ChangeUp'), clip('Gun_ChangeDown'),
                     0.1, -0.22, 0.28, 5.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                     sound_start, sound_shot, sound_end, 36 if gtype == 1 else 77,
                     'ef%d' % (1 + gid % 4), 120.0 if gtype != 3 else 60.0, gid % 4,
                     'Camera/CamShotStart', 'Camera/CamShot', 'Camera/CamShotEnd'])
    header = ['id', 'modelName', 'handIdle', 'handShootStart', 'handShootIdle', 'handShootEnd', 'handReload',
              'handThrowGrenadeStart', 'handThrowGrenadeIdle', 'handThrowGrenadeEnd', 'handChangeGunUp',
              'handChangeGunDown', 'hpX', 'hpY', 'hpZ', 'hrX', 'hrY', 'hrZ', 'hsX', 'hsY', 'hsZ', 'gunIdle',
              'gunShootStart', 'gunShootIdle', 'gunShootEnd', 'gunReload', 'gunChangeGunUp', 'gunChangeGunDown',
              'gpX', 'gpY', 'gpZ', 'grX', 'grY', 'grZ', 'gsX', 'gsY', 'gsZ', 'soundShootStart', 'soundShoot',
              'soundShootEnd', 'soundReload', 'FlashEffect', 'bulletSpeed', 'FlashEffectColor',
              'AnimCamShotStart', 'AnimCamShot', 'AnimCamShotEnd']
    write('Config/AllItem/ConfigWeaponAnimation', header, anim,
          comments=['// Clip names are under Guns/; "None" marks a slot the gun does not have (three-step shooting is '
                    'for the minigun and the flame thrower only).'])


# ------------------------------------------------------------------------------------------------ armour
def gen_armour():
    armours = [(1, 'Street Vest', 0, 0, 100, 'armor_vest'), (2, 'Riot Plate', 15000, 0, 180, 'armor_riot'),
               (3, 'Kevlar Suit', 40, 1, 260, 'armor_kevlar'), (4, 'Juggernaut', 120, 1, 380, 'armor_jugger')]
    write('Config/AllItem/ConfigPlayerArmor', ['ID', 'name', 'price', 'iTypePrice', 'armor', 'image', 'treeUpgrade'],
          [[i, n, p, t, a, img, 1] for (i, n, p, t, a, img) in armours])
    rows = [[level, 1, 15 * level, 2 * level, 0 if level < 8 else 1, 800 * level if level < 8 else 5 * level]
            for level in range(1, 13)]
    rows.append([0, 1, 12, 1, 1, 60])  # the loop row: every level past 12 adds this much
    write('Config/AllItem/ConfigUpgradeArmor',
          ['level', 'treeUpgrade', 'valueArmor', 'percentReduce', 'priceType', 'price'], rows)


# ------------------------------------------------------------------------------------------------ skills, effects
def gen_skills():
    # Branches of tree 1: 1 fire, 2 ice, 3 lightning, 4 fire of a fuel tank, 5 mini-grenade fire, 6 boss fire.
    rows = []
    sid = 0
    figures = {1: (120, 4), 2: (60, 5), 3: (90, 0), 4: (200, 5), 5: (80, 2), 6: (150, 3)}
    for branch in range(1, 7):
        dam, area = figures[branch]
        for leaf in range(1, 4):
            for level in (1, 2):
                sid += 1
                rows.append([sid, 1, branch, leaf, level, dam // 3 * level, area if leaf == 1 else 0,
                             3 if branch == 3 and leaf == 1 else 0, 2 if branch == 3 and leaf == 2 else 0,
                             5 * level, level, 0, 1 if level == 1 else 0,
                             'branch %d leaf %d level %d' % (branch, leaf, level)])
    # Tree 2 carries the player's hit points (summed over every row of the table).
    for leaf, hp in enumerate((600, 250, 150), start=1):
        sid += 1
        rows.append([sid, 2, 1, leaf, 1, 0, 0, 0, 0, 0, 0, hp, 1, 'health %d' % leaf])
    write('Config/ConfigSkillSpAb',
          ['skillId', 'tree', 'branch', 'leaf', 'level', 'totalDam', 'areaOfEffect', 'numChain', 'timeAlive',
           'damPerSecond', 'specialEff', 'HP', 'isDefault', 'des'], rows)
    eff = [
        [1, 'Effects/Skill/Fire/', 'Fire_Cast', 'Fire_Bullet', 'Fire_Explosion', 'Fire_OnPart', '', 'Fire_End'],
        [2, 'Effects/Skill/Ice/', 'Ice_Cast', '', 'Ice_Explosion', 'Ice_OnPart', '', 'Ice_End'],
        [3, 'Effects/Skill/Lightning/', 'Light_Cast', '', 'Light_Explosion', 'Light_OnPart', 'Light_Link', ''],
        [4, 'Effects/Skill/FireEnvir/', '', '', 'FireEnvir_Explosion', 'Fire_OnPart', '', ''],
        [5, 'Effects/Skill/FireMiniGrenade/', '', '', 'MiniGrenade_Explosion', 'Fire_OnPart', '', ''],
        [6, 'Effects/Skill/FireSpecal/', 'Boss_Cast', '', 'Boss_Explosion', 'Fire_OnPart', '', ''],
    ]
    write('Config/ConfigSkillSpAbEff', ['Type', 'Folder', 'Step1', 'Step2', 'Step3', 'Step4', 'Step5', 'Step6'], eff,
          extra_header=['Skill_Type', 'resource folder', 'cast', 'flying bullet', 'impact', 'on body part',
                        'lightning link', 'end'])


EFFECT_IDS = [
    ('ShotGunHitWall', 1), ('GunHitWall', 2), ('ZombiePartDead', 3), ('BodyExplosion', 4), ('BeShoot', 5),
    ('s_player_death_01', 7), ('s_gun_gunshot_01', 8)] + [('s_zb_attack%02d' % i, 8 + i) for i in range(1, 8)] + [
    ('s_zb_death_%02d' % i, 15 + i) for i in range(1, 4)] + [('s_zb_init_01', 19)] + [
    ('s_zb_inj_%02d' % i, 19 + i) for i in range(1, 8)] + [('s_player_hit%02d' % i, 26 + i) for i in range(1, 7)] + [
    ('s_player_low_health01', 33), ('s_gun_m1911_1', 34), ('s_gun_m1911_2', 35), ('s_gun_1911_reload_1', 36),
    ('s_partEx_splash01', 37), ('blizzard_shot', 38), ('blizzard_explosion', 39), ('fire_explosion', 40),
    ('fire_shot', 41), ('lighting_explosion', 42), ('lighting_shot', 43), ('Headshot', 72), ('Gift', 73),
    ('GetGift', 74), ('Grenades_Explose', 75), ('GunBulletEmpty', 76), ('GunEmptyReload', 77), ('GunHitIron', 78),
    ('ShotGunHitIron', 79), ('Spin', 80), ('ClickOk', 81), ('ClickNormal', 82), ('Process', 83), ('TitTitTit', 84),
    ('GunHitGround', 85), ('ShotGunHitGround', 86), ('MultiKill', 87), ('MegaKill', 88), ('KillingSpree', 89),
    ('Unstoppable', 90), ('Rampape', 91), ('Dominating', 92), ('Massacre', 93), ('Godlike', 94),
    ('MiniGunShootStart', 95), ('MiniGunShootEnd', 96), ('MiniGrenadesHit', 97), ('s_BulletFreeHitWall', 98),
    ('s_BulletFreeHitGround', 99), ('s_BulletFreeHitIron', 100), ('VenomAttack', 101), ('s_gun_shotgun_01', 102),
    ('s_gun_launcher_01', 103), ('s_gun_smart_01', 104), ('s_gun_sniper_01', 105), ('s_gun_smg_01', 106),
    ('GunHitWoodShield', 201),
    ('GunHitIronShield', 202), ('BulletFreeHitMetalFar', 203), ('BulletFreeHitGroundFar', 204),
    ('BulletFreeHitWallFar', 205), ('SGBulletFreeHitMetalFar', 206), ('SGBulletFreeHitGroundFar', 207),
    ('SGBulletFreeHitWallFar', 208), ('ZombieIceExplosionDead', 209), ('TrollHowl', 211), ('TrollIncrease', 212),
    ('TrollAttackFinish', 213), ('TrollPowAttackFinish', 214), ('TrollBehit', 215), ('TrollProtected', 216),
    ('P_Defeat', 217), ('P_Winner', 218), ('TrollStep', 219), ('ZombieServantDead', 220), ('GunSoundBreaker', 221),
    ('WindowBroken', 224), ('ButcherHowl', 225), ('ButcherKnifeAttack', 226), ('FootStep', 227),
    ('DoorCotket', 228), ('DoorKick', 229), ('Bat', 230), ('Pumpkin_HeadShot', 231), ('Pumpkin_HeadShot_High', 232),
    ('GiftReiceve', 233), ('FireWork', 234), ('BeShoot_01', 235), ('Appear_Toad', 236), ('DropCash', 237),
    ('PlayGame', 238), ('Appear_Bat', 239), ('Appear_Bomber', 240), ('Appear_Dog', 241), ('Appear_Spider', 242),
    ('BeShootPoison', 300), ('s_InBattle_Boss', 601), ('s_InBattle_Hospital', 602), ('s_InBattle_Prison', 603),
    ('s_InBattle_Train', 604), ('s_InMap', 605)]
# Ids that are pooled visual effects; every other id is a sound clip.
VISUAL = {1, 2, 3, 4, 5, 37, 73, 78, 79, 85, 86, 97, 201, 202, 209, 220, 231, 232, 234, 235,
          300}


# The far bullet impacts are the scene's shared far emitters: the surface impact code picks the emitter whose name
# ends the path ("BulletHitWall_Far", "Eff_BulletHitWall_Metal_Far", "BulletHitGround_02"/"_01"). As sound rows
# they showed nothing, and every rifle bullet's impact is a far one.
FAR_IMPACTS = {203: 'Effects/Hit/Eff_BulletHitWall_Metal_Far', 204: 'Effects/Hit/BulletHitGround_02',
               205: 'Effects/Hit/BulletHitWall_Far', 206: 'Effects/Hit/SGEff_BulletHitWall_Metal_Far',
               207: 'Effects/Hit/SGBulletHitGround_01', 208: 'Effects/Hit/SGBulletHitWall_Far'}


def gen_effects():
    assert len(EFFECT_IDS) == 122
    rows = []
    for name, eid in EFFECT_IDS:
        if eid in FAR_IMPACTS:
            rows.append([eid, 'eff', FAR_IMPACTS[eid], name, 1])
        elif eid in VISUAL:
            rows.append([eid, 'eff', 'Effects/Hit/' + name, name, 8 if eid in (1, 2, 5, 85, 86, 78) else 3])
        elif eid >= 601:
            rows.append([eid, 'sound', 'Sounds/Music/' + name, name, 1])
        else:
            rows.append([eid, 'sound', 'Sounds/Sfx/' + name, name, 1])
    write('Config/Effect/ConfigEff', ['id', 'type', 'path', 'des', 'num'], rows)
    return {eid for _, eid in EFFECT_IDS}


# ------------------------------------------------------------------------------------------------ zombies
# ZombieModel 1..22 with hit points, damage and attack speed; bosses have armour.
ZOMBIES = [
    (1, 'Homeless', 100, 10, 1500), (2, 'FatDaddy', 260, 18, 2000), (3, 'FatMommy', 240, 16, 2000),
    (4, 'Thief', 90, 8, 1000), (5, 'Plumber', 140, 12, 1500), (6, 'CrawlCeiling', 80, 10, 1200),
    (7, 'FlyHead', 50, 6, 1200), (8, 'Nurse', 120, 12, 1400), (9, 'Rocky', 420, 26, 2400),
    (10, 'Devil', 300, 20, 1800), (11, 'HomelessJump', 110, 10, 1400), (12, 'HomelessFastAppear', 100, 10, 1200),
    (13, 'Dog', 70, 9, 800), (14, 'Machinist', 200, 16, 1600), (15, 'Desmodus', 60, 7, 1000),
    (16, 'Venom', 180, 14, 1600), (17, 'Policeman', 220, 15, 1500), (18, 'Boomer', 160, 30, 2500),
    (19, 'Troll', 5000, 60, 3000), (20, 'Toad', 260, 18, 1800), (21, 'Butcher', 7000, 80, 2800),
    (22, 'Scientist', 9000, 70, 2600)]
BOSSES = {19, 21, 22}
HATS = {1: ('Zombie_hat_001', 40), 2: ('Zombie_hat_002', 60), 3: ('Zombie_helmet_001', 120)}
SHIELDS = {11: ('Zombie_shield_wood', 150), 12: ('Zombie_shield_iron', 300)}
PUMPKIN = 21


def zombie_ids():
    """(zombieId, model, hatId, shieldId) per configuration: each kind plain, most with a hat or a shield."""
    out = []
    for model, name, hp, dmg, speed in ZOMBIES:
        out.append((model * 100, model, 0, 0))  # the plain row: the id the timetable asks for
        if model in BOSSES or model in (7, 13, 15):
            continue
        out.append((model * 100 + 2, model, 1 + model % 3, 0))
        if model in (1, 2, 5, 8, 14, 17):
            out.append((model * 100 + 3, model, 0, 11 + model % 2))
    return out


def gen_zombies():
    by_model = {z[0]: z for z in ZOMBIES}
    rows = []
    for zid, model, hat, shield in zombie_ids():
        _, name, hp, dmg, speed = by_model[model]
        boss = model in BOSSES
        scale = '1.6;1.6;1.6' if boss else ('0.7;0.7;0.7' if model in (7, 13, 15) else '1;1;1')
        suffix = ' (hat)' if hat else (' (shield)' if shield else '')
        rows.append([zid, model, name + suffix, hp, hp // 4, hp // 2, hp // 8, hp // 8, hp // 6, hp // 6, dmg, speed,
                     hat, shield, scale, 5.0 if not boss else 0.0, 2.0 if boss else 1.0,
                     800 if boss else 0, 20.0 if boss else 0.0, 400.0 if boss else 0.0])
    write('Config/Zombie/ConfigZombieVR',
          ['zombieId', 'zombieType', 'name', 'totalHP', 'headHP', 'bodyHP', 'lArmHP', 'rArmHP', 'lLegHP', 'rLegHP',
           'damage', 'attackSpeed', 'hatId', 'shieldId', 'strLocalScale', 'giftPercent', 'endurance', 'armor',
           'speedRegenArmor', 'rightAimBoss'], rows)
    equip = [[i, 1, n, hp, 0] for i, (n, hp) in HATS.items()] + [[i, 4, n, hp, 5] for i, (n, hp) in SHIELDS.items()]
    equip.append([PUMPKIN, 9, 'Zombie_pumpkin_001', 50, 0])
    write('Config/ConfigEquipment', ['EquipmentId', 'EquipmentType', 'SourceName', 'Hp', 'Damage'], equip)
    info = []
    for model, name, *_ in ZOMBIES:
        info.append([model, 0, 0, text(700 + model, name), name])
        if model not in BOSSES:
            info.append([model, 1, 0, text(730 + model, name + ' with a hat'), name + ' with a hat'])
    write('Config/ConfigInfoZB', ['TypeZombie', 'HaveHat', 'HaveShield', 'IdString', 'des'], info)
    return rows


# ------------------------------------------------------------------------------------------------ missions
def plain_zombies():
    return [z for z in zombie_ids() if z[1] not in BOSSES]


def gen_missions():
    pool = plain_zombies()
    bosses = [z for z in zombie_ids() if z[1] in BOSSES]
    rows = []
    rid = 0
    # Story missions 1..30 and the daily bonus missions 1000..1009 that the battle controller draws from.
    for mission in list(range(1, 31)) + list(range(1000, 1010)):
        depth = mission if mission < 1000 else 10 + (mission - 1000) * 2
        waves = 3 + depth % 4
        for wave in range(1, waves + 1):
            kinds = 1 + (wave + depth) % 3
            for k in range(kinds):
                rid += 1
                zid = pool[(depth * 7 + wave * 3 + k * 5) % min(len(pool), 6 + depth)][0]
                rows.append([rid, mission, wave, 0, zid, 3 + (depth + wave + k) % 6, (wave + k) % 4,
                             1.0 + 0.02 * min(depth, 30), 2.0 + (k % 3), 6 + min(depth // 3, 8), 1.5 * k])
        if depth % 5 == 0:  # a boss closes every fifth mission
            rid += 1
            rows.append([rid, mission, waves, 1, bosses[(depth // 5) % len(bosses)][0], 1, 0, 1.0, 5.0, 1, 3.0])
    write('Config/Map/ConfigMissionVR', MISSION_HEADER, rows)


MISSION_HEADER = ['ID', 'Mission', 'Wave', 'Alert', 'IDZombie', 'Number', 'Position', 'Speed', 'timeWaitingSpawn',
                  'maxZombies', 'timeDelay']


def gen_endless():
    pool = plain_zombies()
    bosses = [z for z in zombie_ids() if z[1] in BOSSES]
    rows = []
    bias = []
    rid = 0
    # Two missions per block of five waves, blocks 1..9 (waves 1..45).
    for mission in range(1, 19):
        block = (mission + 1) // 2
        for wave in range(5 * block - 4, 5 * block + 1):
            for k in range(2):
                rid += 1
                zid = pool[(mission * 5 + wave * 3 + k * 7) % len(pool)][0]
                rows.append([rid, mission, wave, 0, zid, 4 + (wave + k) % 5, (wave + k) % 4, 1.0 + 0.03 * block,
                             2.5 - 0.1 * block, 8 + block, 1.0 * k])
            if wave % 5 == 0:
                rid += 1
                rows.append([rid, mission, wave, 1, bosses[block % len(bosses)][0], 1, 0, 1.0, 4.0, 1, 2.0])
        bias.append([mission, mission, 5 * block - 4, 5 * block, 1.0 + 0.25 * (block - 1)])
    write('Config/Map/ConfigMissionEndless', MISSION_HEADER, rows)
    write('Config/Map/ConfigMissionEndlessBiasHealth', ['ID', 'Mission', 'FromWave', 'ToWave', 'BiasHealth'], bias)
    write('Config/Map/ConfigMissionEndlessReward', ['Wave', 'FirstRewardGold', 'RewardCash'],
          [[w, 2 * w, 400 * w] for w in range(5, 46, 5)])
    # Wave-bonus options (IdItem: 0 cash shown by its number, 1 gold, 2 grenades, 3 aid kits, 5 and 6 the
    # permanent NoLimitBullet and NeverReload boosts). A gun's own row of an option stands before the shared one.
    options = [(1, 25, 0, 'Cash', 500), (2, 20, 0, 'Cash', 1000), (3, 15, 1, 'Gold', 5), (4, 10, 2, 'Grenades', 2),
               (5, 10, 3, 'AidKits', 1), (6, 8, 0, 'Cash', 2000), (7, 6, 1, 'Gold', 10),
               (8, 3, 5, 'NoLimitBullet', 1), (9, 3, 6, 'NeverReload', 1)]
    own = {4: (4, 10, 2, 'Grenades', 3, 4), 6: (6, 8, 0, 'Cash', 3000, 12), 2: (2, 20, 0, 'Cash', 1500, 8)}
    for path, boost_rate in (('Config/Map/ConfigMissionEndlessRewardRandom', None),
                             ('Config/Map/ConfigMissionEndlessRewardRandomOpt2', 1)):
        rows = []
        rid = 0
        for option, rate, item, name, number in options:
            if option in own:
                o, r, i, n, amount, gun = own[option]
                rid += 1
                rows.append([rid, o, r, i, n, gun, amount])
            if boost_rate is not None:
                # Later passes of a bonus wave: the boosts get rarer, the rest goes to plain cash.
                if option in (8, 9):
                    rate = boost_rate
                elif option == 1:
                    rate = 25 + 2 * (3 - boost_rate)
            rid += 1
            rows.append([rid, option, rate, item, name, 0, number])
        write(path, ['Id', 'Option', 'Rate', 'IdItem', 'ItemName', 'GunId', 'Number'], rows)


# ------------------------------------------------------------------------------------------------ scenes
BATTLE_SCENES = {3: 'Hospital', 4: 'Bridge', 5: 'Prison', 6: 'Subway_Station', 7: 'City_Corner', 8: 'RailRoad',
                 9: 'Slum', 10: 'Biolab'}


def gen_scenes():
    write('Config/Map/ConfigSceneRotate', ['IDScene', 'minX', 'maxX', 'minY', 'maxY', 'PlayerY'],
          [[s, -25.0, 35.0, -70.0 - 5 * (s % 2), 70.0 + 5 * (s % 2), 1.6] for s in BATTLE_SCENES])
    rows = []
    eid = 0
    for s in BATTLE_SCENES:
        for k in range(3 + s % 2):
            eid += 1
            rows.append([eid, s, -6.0 + 4.0 * k, 0.0, 8.0 + 2.5 * k, k % 2])
    write('Config/Map/ConfigEnvironmentPosition', ['ID', 'IDScene', 'pX', 'pY', 'pZ', 'iTypeEnviroment'], rows)
    rows = []
    pid = 0
    for s in BATTLE_SCENES:
        for pos in range(3):
            pid += 1
            rows.append([pid, s, pos, -2.0 + 2.0 * pos, 0.0, -1.0 * pos, -25.0, 35.0, -70.0, 70.0, 1.6,
                         -60.0, 0.0, 60.0])
    write('Config/Map/ConfigPlayerPosition',
          ['PlayerPosId', 'SceneId', 'PosIndex', 'PosX', 'PosY', 'PosZ', 'RotateMinX', 'RotateMaxX', 'RotateMinY',
           'RotateMaxY', 'PlayerY', 'SwitchL', 'SwitchM', 'SwitchR'], rows)
    write('Config/Map/ConfigSwitchDirection', ['IDMap', 'L', 'M', 'R'],
          [[s, -60.0, 0.0, 60.0] for s in BATTLE_SCENES])


# ------------------------------------------------------------------------------------------------ small tables
def gen_small():
    write('Config/Map/ConfigGiftReward', ['ID', 'Type', 'value', 'percent'],
          [[1, 0, 300, 30.0], [2, 0, 800, 15.0], [3, 1, 2, 10.0], [4, 2, 1, 12.0], [5, 3, 1, 10.0], [6, 4, 1, 3.0],
           [7, 5, 20, 5.0], [8, 6, 20, 5.0], [9, 7, 30, 4.0], [10, 8, 30, 3.0], [11, 9, 30, 3.0]])
    write('Config/Map/ConfigLuckyMissionGift', ['ID', 'Type', 'value', 'number', 'percent'],
          [[1, 0, 0, 500, 60.0], [2, 0, 0, 1500, 25.0], [3, 1, 0, 3, 20.0], [4, 2, 0, 1, 30.0], [5, 2, 1, 1, 25.0],
           [6, 3, 2, 1, 10.0], [7, 4, 0, 1, 5.0], [8, 5, 1, 2, 15.0]])
    combos = [(2, 'Double kill', 10, 87), (3, 'Triple kill', 20, 88), (5, 'Killing spree', 40, 89),
              (8, 'Unstoppable', 70, 90), (12, 'Rampage', 110, 91), (16, 'Dominating', 160, 92),
              (20, 'Massacre', 220, 93), (30, 'Godlike', 300, 94)]
    write('Config/ConfigCombo', ['ID', 'from', 'Description', 'gold', 'sound'],
          [[i + 1, f, d, g, s] for i, (f, d, g, s) in enumerate(combos)])
    write('Config/ConfigMoneyHeadShot', ['ID', 'fromRank', 'gold'],
          [[1, 1, 1], [2, 10, 2], [3, 20, 3], [4, 30, 4]])
    tips = []
    for i, (gid, *_rest) in enumerate(GUNS[:12], start=1):
        tips.append([i, 100 // 12, gid])
    write('Config/ConfigLoadingTip', ['ID', 'Percent', 'GunId'], tips)
    write('Config/TapjoyKey', ['paramId', 'name', 'key'],
          [[1, 'APP_ID_ANDROID', 'deadgaze-android'], [2, 'SECRET_ID_ANDROID', ''],
           [3, 'APP_ID_IOS', 'deadgaze-ios'], [4, 'SECRET_ID_IOS', '']],
          comments=['// Application ids only: the secrets are deployment settings and never live in the data.'])


# ------------------------------------------------------------------------------------------------ progression
def gen_progression():
    # Achievements by objective type: (type, name, description, targets of the tiers, loop step of the last tier).
    kinds = [
        (1, 'Zombie Hunter', 'Kill {0} zombies', [100, 1000, 10000], 5000),
        (2, 'Boss Slayer', 'Kill {0} bosses', [1, 10, 50], 0),
        (3, 'Boosted', 'Unlock {0} boosts', [1, 4], 0),
        (4, 'Collector', 'Unlock {0} guns', [3, 8, 20], 0),
        (5, 'Sharpshooter', 'Make {0} head shots', [50, 500, 5000], 2500),
        (6, 'Combo Master', 'Reach a combo of {0}', [5, 12, 30], 0),
        (7, 'Survivor', 'Finish {0} missions', [5, 25, 100], 0),
        (8, 'Steady Hand', 'Make {0} head shots in a row', [5, 15], 0),
        (9, 'Marksman', 'Finish a battle with {0}% accuracy', [70, 90], 0),
        (10, 'Trigger Happy', 'Fire {0} bullets', [1000, 20000], 10000),
        (11, 'Exterminator', 'Kill {0} zombies of one kind in a row', [10, 30], 0),
        (12, 'Untouchable', 'Win {0} battles in a row at full health', [3, 10], 0),
        (13, 'Right Tool', 'Kill {0} bosses with the gun they fear', [1, 5], 0),
        (14, 'Quadra', 'Kill four zombies at once {0} times', [5, 25], 0),
        (15, 'Bare Hands', 'Kill {0} bosses without your first gun', [1, 3], 0),
        (16, 'No Reload', 'Kill {0} zombies without reloading', [10, 25], 0),
        (17, 'Night Shift', 'Win a battle between midnight and 1 am', [1], 0),
        (18, 'Punching Bag', 'Get hit {0} times', [100, 1000], 0),
        (19, 'Gunsmith', 'Upgrade guns {0} times', [10, 50], 0),
        (20, 'Veteran', 'Reach rank {0}', [5, 10, 20], 0),
        (21, 'Head Hunter', 'Make {0} head shots in one battle', [20, 50], 0),
        (22, 'Arm Collector', 'Shoot off {0} arms', [50, 300], 0),
        (23, 'Leg Collector', 'Shoot off {0} legs', [50, 300], 0),
        (24, 'Grenadier', 'Kill {0} zombies with grenades', [20, 200], 0),
    ]
    rows = []
    aid = 0
    for objective, name, desc, tiers, loop in kinds:
        for tier, target in enumerate(tiers, start=1):
            aid += 1
            text(100 + aid, '%s %s' % (name, 'I' * tier))
            text(200 + aid, desc)
            last = tier == len(tiers)
            rows.append([aid, 100 + aid, 200 + aid, objective, target, target, 0, 0, 'CgkIachieve_%03d' % aid,
                         min(5 * tier + 5, 250), 'ach_%d' % objective, tier, False, 0, loop if last else 0])
    for gid, pic, name, *_ in GUNS:
        aid += 1
        text(100 + aid, '%s Master' % name)
        text(200 + aid, 'Upgrade the %s to level {0}' % name)
        rows.append([aid, 100 + aid, 200 + aid, 100 + gid, MAX_LEVEL, MAX_LEVEL, gid, 600 + gid,
                     'CgkIachieve_%03d' % aid, 20, 'ach_gun_%s' % pic.lower(), 2, False, 0, 0])
    write('Config/ConfigAchievement',
          ['achievementId', 'nameId', 'descId', 'objectiveType', '_counter', '_counterIOS', 'IdObject',
           'IdObjectName', 'IdGoogleAchi', 'rewardGold', 'iconName', 'skull', 'isFeedFB', 'feedFBPayMoney', 'loop'],
          rows)

    # Skull quests: (QuestType, description, target, object id, object name id, skulls, loop).
    quests = [
        (9, 'Take part in {0} battles', 3, -1, 0, 1, 5), (10, 'Win {0} battles', 3, -1, 0, 1, 5),
        (12, 'Kill {0} zombies', 60, -1, 0, 1, 40), (13, 'Make {0} head shots', 30, -1, 0, 1, 20),
        (14, 'Reach a combo of {0}', 5, -1, 0, 1, 0), (16, 'Shoot off {0} zombie arms', 15, -1, 0, 1, 10),
        (17, 'Shoot off {0} zombie legs', 15, -1, 0, 1, 10),
        (18, 'Kill {0} {1}', 20, 4, 704, 1, 10), (19, 'Make {0} head shots on {1}', 10, 8, 708, 1, 0),
        (20, 'Kill {0} zombies with the {1}', 30, 2, 602, 1, 0), (21, 'Kill {0} zombies with grenades', 10, -1, 0, 2, 0),
        (23, 'Kill {0} bosses', 1, -1, 0, 2, 1), (25, 'Reload {0} times', 25, -1, 0, 1, 0),
        (26, 'Change gun {0} times', 10, -1, 0, 1, 0), (27, 'Upgrade your armour {0} times', 1, -1, 0, 1, 0),
        (28, 'Repair your armour {0} times', 1, -1, 0, 1, 0), (30, 'Win {0} battles in a row', 3, -1, 0, 2, 0),
        (32, 'Kill {0} zombies with exploding drums', 5, -1, 0, 1, 0), (33, 'Freeze {0} zombies', 10, -1, 0, 1, 0),
        (36, 'Win {0} battles without being hit', 1, -1, 0, 2, 0),
        (37, 'Make {0} head shots with the {1}', 20, 7, 607, 1, 0), (38, 'Make {0} head shots in one battle', 15, -1, 0, 2, 0),
        (41, 'Make {0} multi-kills', 5, -1, 0, 1, 0), (45, 'Kill {0} zombies with one shot each', 20, -1, 0, 1, 0),
        (47, 'Use {0} boosts', 2, -1, 0, 1, 0), (48, 'Shoot off {0} shields', 5, -1, 0, 1, 0),
        (49, 'Shoot off {0} hats', 5, -1, 0, 1, 0), (50, 'Use {0} aid kits', 2, -1, 0, 1, 0),
        (6, 'Upgrade a gun {0} times', 2, -1, 0, 1, 0), (8, 'Earn {0} cash', 5000, -1, 0, 1, 2500),
    ]
    rows = []
    for qid, (qtype, desc, target, obj, objname, skull, loop) in enumerate(quests, start=1):
        text(300 + qid, desc)
        boost = (qid % 4 == 0)
        rows.append([qid, 300 + qid, qtype, target, obj, objname, skull, loop, 3 + qid % 3, 5 + qid % 5,
                     (qid % 4) if boost else 0, 'boost_%d' % (qid % 4) if boost else '', 1 if boost else 0])
    write('Config/Quest/ConfigQuest',
          ['questId', 'descId', 'questType', '_counter', 'idObject', 'idObjectName', 'skull', 'loop', 'battleSkip',
           'costSkip', 'idBoost', 'iconBoost', 'numBoost'], rows)
    levels = [[m, 3 + m // 2, 1000 * m] for m in range(1, 11)] + [[0, 2, 1500]]
    write('Config/Quest/ConfigQuestMission', ['missionId', 'numberOfSkull', 'totalReward'], levels)
    qtypes = ['Payment', 'Draw', 'LuckyDraw', 'FreeGold', 'GunAcquired', 'GunUp', 'AmmoGun', 'GameMoney',
              'TakeBattle', 'WinBattle', 'Rampage', 'KillZombies', 'Headshot', 'Combo', 'Accuracy', 'ZombieArms',
              'ZombieLegs', 'KillingZombie_Type', 'KillingZombie_Type_Head', 'KillingFree_ByGun',
              'KillingFree_ByGrenades', 'KillingFree_Boss_Grenades', 'BossKiller', 'LordOfWard', 'Reload',
              'ChangeGun', 'UpgradeArmor', 'RepairArmor', 'Bonus', 'ConsWin', 'KillZombieInRageMode',
              'KillZombieByDrumExplosed', 'FreezeZombie', 'KillZombieConcByDrumExplosed', 'FreezeZombieConc',
              'WinWithoutZombieAttacked', 'HeadshotZBByGunId', 'HeadshotPerBattle', 'KillZombieConcByGenerades',
              'KillZB_LowHP', 'MultiKillCount', 'WinOnlyUseGrenades', 'WinWithoutHeadShot', 'WinOnlyHeadShot',
              'OneShotKillZBCount', 'WinWithXXBullet', 'UseBoostCount', 'ShotOffShield', 'ShotOffHat', 'UseAID']
    write('Config/Quest/ConfigQuestType', ['questType', 'typeName', 'desc', 'questHintIDString'],
          [[i, n, 'Skull quest: ' + n, i % 8] for i, n in enumerate(qtypes, start=1)])

    # Daily quests: (DailyQuestType, description, target, weight). Weights of a table sum to 100.
    daily = {
        '0Default': [(35, 'Win {0} battles', 1, 40), (47, 'Kill {0} zombies', 30, 40), (48, 'Make {0} head shots', 10, 20)],
        '1Easy': [(14, 'Play {0} battles', 2, 25), (47, 'Kill {0} zombies', 40, 25), (39, 'Throw {0} grenades', 3, 20),
                  (9, 'Visit the store {0} time', 1, 15), (40, 'Use {0} aid kits', 1, 15)],
        '2Normal': [(35, 'Win {0} battles', 3, 25), (48, 'Make {0} head shots', 25, 25), (20, 'Make {0} multi-kills', 3, 20),
                    (38, 'Upgrade a gun {0} times', 1, 15), (17, 'Freeze {0} zombies', 10, 15)],
        '3Hard': [(22, 'Win {0} hard battles', 2, 30), (30, 'Make {0} mega kills', 2, 20), (37, 'Kill {0} bosses', 1, 20),
                  (27, 'Win {0} battles without losing health', 1, 15), (21, 'Win {0} battles in a row', 3, 15)],
        'NRU': [(14, 'Play {0} battles', 1, 50), (47, 'Kill {0} zombies', 20, 50)],
    }
    did = 0
    for name, quests_of_day in daily.items():
        rows = []
        for index, (qtype, desc, target, rate) in enumerate(quests_of_day, start=1):
            did += 1
            text(400 + did, desc)
            hard = name == '3Hard'
            rows.append([index, qtype, 400 + did, 0, target, rate, 1, 1500 * (3 if hard else 1), 2 if hard else 1,
                         500, 1])
        write('Config/Quest/ConfigDailyQuest_' + name, DAILY_HEADER, rows)
    events = [(0, 'Kill {0} pumpkin zombies', 30, 50), (1, 'Make {0} head shots on pumpkin zombies', 15, 35),
              (2, 'Complete {0} event quests', 2, 15)]
    rows = []
    for index, (qtype, desc, target, rate) in enumerate(events, start=1):
        text(450 + index, desc)
        rows.append([index, qtype, 450 + index, 0, target, rate, 1, 2000, 3, 1000, 2])
    write('Config/Quest/ConfigEventQuest', DAILY_HEADER, rows)

    ranks = ['Rookie', 'Private', 'Corporal', 'Sergeant', 'Lieutenant', 'Captain', 'Major', 'Colonel', 'General',
             'Legend']
    for i, r in enumerate(ranks, start=1):
        text(500 + i, r)
    rows = [[level, 1 + (level - 1) // 3, 1000 + 500 * level, 1 if level % 5 == 0 else 0,
             (level % 8) if level % 5 == 0 else 0, 'rank_%02d' % (1 + (level - 1) // 3), 1 if level % 5 == 0 else 0]
            for level in range(1, 31)]
    rows.insert(0, [0, 10, 800, 0, 0, 'rank_10', 0])  # the loop row for levels past 30
    write('Config/ConfigLevelUp', ['level', 'idNameRank', 'gameMoney', 'payMoney', 'boostID', 'iconName', 'boostNum'],
          rows)
    rows = [[i, 'rank_back_%02d' % i, '', 'rank_%02d' % i, 'star_%d' % min(i, 5), '', '', '', i % 3,
             0.5 * (i % 2)] for i in range(1, 11)]
    write('Config/Rank/ConfigRankIcon',
          ['ID', 'back1', 'back2', 'icon1', 'icon2', 'icon3', 'icon4', 'icon5', 'obIndexNeo', 'adjustY'], rows)
    write('Config/AllItem/ConfigSkullReward', ['index', 'reachedSkull', 'rewardGold'],
          [[i, s, g] for i, (s, g) in enumerate([(5, 5), (15, 10), (30, 15), (50, 20), (80, 30), (120, 40),
                                                 (170, 50), (230, 70), (300, 90), (400, 120)], start=1)])


DAILY_HEADER = ['index', 'questType', 'descId', 'objId', 'counter', 'rate', 'useRank', 'money', 'gold', 'moneyBonus',
                'goldBonus']


# ------------------------------------------------------------------------------------------------ texts
LANGS = ['English', 'German', 'Russian', 'French', 'Italian', 'Japanese', 'TChinese', 'SChinese', 'Spanish', 'Thai',
         'Korean', 'Vietnamese', 'Portuguese', 'Turkish', 'Indonesia']
# A few texts carry German, French and Spanish; a missing language column reads as empty.
TRANSLATED = {
    'Loading...': ('Laden...', 'Chargement...', 'Cargando...'), 'Quest': ('Quest', 'Quête', 'Misión'),
    'Daily Quest': ('Tagesquest', 'Quête du jour', 'Misión diaria'), 'Completed': ('Erledigt', 'Terminé', 'Completado'),
    'Claim': ('Abholen', 'Récupérer', 'Reclamar'), 'Upgrade': ('Verbessern', 'Améliorer', 'Mejorar'),
}


def lang_row(english):
    de, fr, es = TRANSLATED.get(english, ('', '', ''))
    row = {l: '' for l in LANGS}
    row.update(English=english, German=de, French=fr, Spanish=es)
    return [row[l] for l in LANGS]


NARRATOR = ['', 'Welcome to the city. The dead are waking up; stay close and shoot for the head.',
            'First win! The street is ours for now.', 'You fell back. Upgrade your gun and try again.',
            'This district is crawling with them. Clear it block by block.', 'The M1911 will not let you down.',
            'The bridge leads to the next district. Finish enough battles to cross it.',
            'The MP5 sprays fast; keep your aim on the heads.', 'The second district: the hospital is lost.',
            'Watch the windows, they climb in.', 'They come from the ceiling here.', 'Keep moving between positions.',
            'One more push and the district is clean.', 'Dogs! Fast and low, aim down.',
            'The shotgun shreds anything close.', 'The machinist hits hard; break his shield first.',
            'That toad spits. Kill it before it gets close.', 'Two losses. Check your armour.',
            'Three losses. Maybe a better gun will help.', 'The biolab: this is where it all started.',
            'The P90 eats through crowds.', 'Venom zombies poison you from afar.', 'Bats! Look up.',
            'A heavy one. Aim for the head and keep firing.', 'The Magnum: one shot, one kill.',
            'Another rifle for your collection.', 'Bombers explode when they die. Keep them away.',
            'Spiders on the walls. Stay sharp.', 'The harbour. The last district before the end.',
            'The AK-47: loud and reliable.', 'This is it. The last battle of the city.',
            'Burn them all with the flame thrower.', 'The MP5 is maxed out. Time for something bigger.',
            'A gun with a story. Treat it well.'] + ['Quiet out here. Too quiet. (%d)' % i for i in range(1, 13)]


STATIC_TEXTS = ['Loading...', 'Quest', 'Daily Quest', 'Event Quest', 'Achievements', 'Completed', 'Claim', 'Upgrade',
                'Buy', 'Equip', 'Repair', 'Play', 'Retry', 'Home', 'Victory', 'Defeat', 'Endless', 'Wave', 'Skulls',
                'Reward', 'Not enough cash', 'Not enough gold', 'Tap to continue', 'Settings', 'Language']


def gen_texts():
    hints = [[i, t, 'HINT_%02d' % i] for i, t in enumerate(NARRATOR)]
    hints[0][1] = 'None'
    write('Config/ConfigHints', ['id', 'strHint', 'strHintLoc'], hints)
    for i, t in enumerate(STATIC_TEXTS, start=1):
        text(i, t)
    notes_daily = [(1, 8, 'Morning! The dead did not sleep. Come back and clear a street.', 0, 500),
                   (2, 12, 'Lunch break? A quick battle pays your gun upgrade.', 0, 800),
                   (3, 20, 'Night falls and the zombies grow bold.', 1, 0)]
    notes_recall = [(1, 1, 'The city misses you. A gift is waiting.', 0, 1000),
                    (2, 3, 'Three days without you. The zombies are winning.', 2, 2000),
                    (3, 7, 'A week away. Come back for a big reward.', 5, 5000),
                    (4, 14, 'Two weeks! Your guns are rusting.', 10, 10000)]
    for path, notes, base in (('Config/Notification/DailyNotification', notes_daily, 800),
                              ('Config/Notification/RecallNotification', notes_recall, 820)):
        rows = []
        for index, time, message, gold, cash in notes:
            text(base + index, message)
            rows.append([index, str(base + index), time, gold, cash])
        write(path, ['index', 'title', 'time', 'rewardGold', 'rewardCash'], rows)
    write('Config/ConfigResourceString', ['id'] + LANGS, [[tid] + lang_row(TEXTS[tid]) for tid in sorted(TEXTS)])
    write('Config/LocalizeStaticText/ConfigLocalizeStatic', ['id'] + LANGS,
          [[i] + lang_row(t) for i, t in enumerate(STATIC_TEXTS, start=1)])


# ------------------------------------------------------------------------------------------------ map icons
def gen_map():
    write('Config/Map/ConfigBossOnMapByLevel', ['level', 'levelPlayer', 'battleInfoID'],
          [[lv, 3 * lv, b] for lv, b in enumerate([5, 23, 50, 51, 106, 107, 110, 131, 180, 237], start=1)])
    write('Config/Map/ConfigIconOnMapUI', ['iconID', 'funcAction', 'type', 'iconName'],
          [[1, 'OpenBattle', 'E', 'icon_easy'], [2, 'OpenBattle', 'M', 'icon_medium'], [3, 'OpenBattle', 'H', 'icon_hard'],
           [4, 'OpenBoss', 'H', 'icon_boss'], [5, 'OpenEndless', 'M', 'icon_endless']])
    write('Config/Map/ConfigPosition',
          ['idPosition', 'Pos', 'type', 'idScene', 'nameIDAtPos', 'picAtPos', 'highlight', 'highlightPosX',
           'highlightPosY'],
          [[i, i, 'E' if s < 6 else 'M', s, text(900 + s, name.replace('_', ' ')), 'map_%s' % name.lower(),
            '' if s % 2 else 'map_glow', 0.0 if s % 2 else 12.5, 0.0 if s % 2 else -4.0]
           for i, (s, name) in enumerate(BATTLE_SCENES.items(), start=1)])
    write('Config/Map/ConfigDefaultIcon', ['id', 'iconID', 'nameMapID', 'idPosition'],
          [[1, 1, 903, 1], [2, 2, 905, 3], [3, 3, 907, 5], [4, 5, 909, 7]])
    write('Config/PromoPack/ConfigFirstPurchaseItems', ['index'], [])


# ------------------------------------------------------------------------------------------------ offers
OFFER_HEADER = ['id', 'curUserType', 'name'] + [c % i for i in range(1, 5) for c in
                                                ('title%d', 'posX%d', 'posY%d', 'color%d', 'size%d')] + [
    'nextPromo', 'userType1', 'userType2', 'lifeTime', 'alertTime', 'delayTime']
PACK_HEADER = ['index', 'promoType', 'posX', 'posY', 'sizeX', 'sizeY', 'purchaseId', 'name', 'balanceUserType',
               'price', 'fakePrice', 'fPosX', 'fPosY', 'fColor', 'fSize', 'hasArrow', 'aPosX', 'aPosY', 'aScale'] + [
    c % i for i in (1, 2) for c in ('label%d', 'posX%d', 'posY%d', 'color%d', 'size%d')]
ITEM_HEADER = ['index', 'packID', 'item', 'type', 'icon', 'amount', 'totalGold', 'scale', 'posX', 'posY'] + [
    c % i for i in (1, 2) for c in ('label%d', 'posX%d', 'posY%d', 'color%d', 'size%d', 'depth%d')] + [
    'hasExclusive', 'exImage', 'exScale', 'exPosX', 'exPosY', 'exDimW', 'exDimH', 'exDepth', 'labelDes', 'desScale',
    'desPosX', 'desPosY', 'desRotX', 'desRotY', 'desRotZ', 'desAlign', 'desColor', 'desSize', 'desArrowPosX',
    'desArrowPosY', 'hasEventLabel', 'eventName']
BOOSTS = ['NOLIMITBULLET', 'NEVERRELOAD', 'DOUBLECASH', 'NEVERREPAIR']


def offer_row(oid, user_type, name, title, next_promo, life, delay):
    titles = []
    for i, t in enumerate([title, 'Limited offer', '', ''], start=1):
        titles += [t, 0.0, 120.0 - 40 * i, 'FFFFFF' if i == 1 else 'FFD200', 36 - 6 * i]
    return [oid, user_type, name] + titles + [next_promo, user_type, 0, life, life // 4, delay]


def pack_row(index, promo, purchase, name, user_type, price):
    return [index, promo, 0.0, 0.0, 420, 560, purchase, name, user_type, price, '$%.2f' % (price * 2), 80.0, -200.0,
            'FF4040', 26, price >= 9.99, 150.0, -180.0, 1.0,
            'BEST VALUE' if price >= 9.99 else '', 0.0, 230.0, 'FFFFFF', 28, name, 0.0, 190.0, 'FFD200', 22]


def item_row(index, pack, item, kind, icon, amount, gold, depth_empty=False, event=''):
    depth = '' if depth_empty else 2
    return [index, pack, item, kind, icon, amount, gold, 1.0, -120.0 + 120.0 * (index % 3), 20.0,
            item, 0.0, -60.0, 'FFFFFF', 22, depth, 'x%d' % amount, 0.0, -90.0, 'FFD200', 20, depth,
            kind == 'GUN', 'badge_exclusive' if kind == 'GUN' else '', 0.8, 60.0, 60.0, 96, 48, '' if depth_empty else 3,
            'Worth %d gold' % gold, 1.0, 0.0, -130.0, 0.0, 0.0, 0.0, 1, 'FFFFFF', 18, 40.0, -130.0,
            bool(event), event]


def gen_offers():
    gun = lambda gid: ('GUN', [g for g in GUNS if g[0] == gid][0][1])
    # family -> (offers, packs); a pack is (offer id, price, contents); contents are (item, kind, icon, amount, gold).
    families = {
        'Starter': ('Config/Recommend/StarterPack/ConfigPromos', 'Config/Recommend/StarterPack/ConfigPromoPacks',
                    'Config/Recommend/StarterPack/ConfigPromoPacksItems',
                    # Starter ids are row positions: the next-offer rule reads the row at position id.
                    [offer_row(0, 0, 'Welcome', 'Welcome pack', 1, 172800, 86400),
                     offer_row(1, 1, 'Survivor', 'Survivor pack', 2, 172800, 86400),
                     offer_row(2, 1, 'Hunter', 'Hunter pack', 1, 172800, 172800),
                     offer_row(3, 2, 'Saver', 'Saver pack', 4, 259200, 86400),
                     offer_row(4, 3, 'Warrior', 'Warrior pack', 5, 172800, 86400),
                     offer_row(5, 3, 'Veteran', 'Veteran pack', 4, 172800, 86400)],
                    [(0, 0.99, [('Cash', 'CASH', 'icon_cash', 5000, 50), ('Grenades', 'GRENADE', 'icon_grenade', 5, 20)]),
                     (1, 1.99, [('P90', ) + gun(4) + (1, 120), ('Cash', 'CASH', 'icon_cash', 10000, 100)]),
                     (2, 4.99, [('Magnum', ) + gun(5) + (1, 200), (BOOSTS[0], 'BOOST', 'icon_nolimit', 1, 150)]),
                     (3, 2.99, [('Gold', 'GOLD', 'icon_gold', 60, 60), ('AidKits', 'AIDKIT', 'icon_aidkit', 5, 25)]),
                     (4, 9.99, [('AK47', ) + gun(7) + (1, 400), (BOOSTS[1], 'BOOST', 'icon_neverreload', 1, 200)]),
                     (5, 19.99, [('M249', ) + gun(10) + (1, 700), (BOOSTS[2], 'BOOST', 'icon_doublecash', 1, 300)])]),
        'Trigger': ('Config/Recommend/TriggerPack/ConfigTrigger', 'Config/Recommend/TriggerPack/ConfigTriggerPacks',
                    'Config/Recommend/TriggerPack/ConfigTriggerPacksItems',
                    [offer_row(i, 2 + i % 4, 'Trigger %d' % i, 'Special offer', 0, 86400, 43200) for i in range(1, 18)],
                    [(i, [0.99, 1.99, 2.99, 4.99, 9.99][i % 5],
                      [(GUNS[i + 1][1], ) + gun(GUNS[i + 1][0]) + (1, 100 + 30 * i),
                       ('Cash', 'CASH', 'icon_cash', 2000 * i, 20 * i)] +
                      ([(BOOSTS[i % 4], 'BOOST', 'icon_boost_%d' % (i % 4), 1, 150)] if i % 3 == 0 else []))
                     for i in range(1, 18)]),
        'Permanent': ('Config/Recommend/PermanentPack/ConfigPermanent',
                      'Config/Recommend/PermanentPack/ConfigPermanentPacks',
                      'Config/Recommend/PermanentPack/ConfigPermanentPacksItems',
                      [offer_row(i, 0, n, n, 0, 31536000, 0) for i, n in
                       enumerate(['No Limit Bullets', 'Never Reload', 'Double Cash', 'Never Repair'], start=1)],
                      [(i, 4.99, [(BOOSTS[i - 1], 'BOOST', 'icon_%s' % BOOSTS[i - 1].lower(), 1, 500)])
                       for i in range(1, 5)]),
        'Event': ('Config/Recommend/EventPack/Halloween2016/ConfigEvent',
                  'Config/Recommend/EventPack/Halloween2016/ConfigEventPacks',
                  'Config/Recommend/EventPack/Halloween2016/ConfigEventPacksItems',
                  [offer_row(1, 0, 'Pumpkin Night', 'Halloween pack', 0, 604800, 0),
                   offer_row(2, 0, 'Grave Digger', 'Halloween pack', 0, 604800, 0)],
                  [(1, 2.99, [('FlameThrower', ) + gun(8) + (1, 300)]),
                   (2, 4.99, [('Gold', 'GOLD', 'icon_gold', 120, 120), ('Grenades', 'GRENADE', 'icon_grenade', 10, 40)])]),
    }
    for name, (offer_path, pack_path, item_path, offers, packs) in families.items():
        write(offer_path, OFFER_HEADER, offers)
        pack_rows = []
        item_rows = []
        for position, (promo, price, contents) in enumerate(packs):
            pack_rows.append(pack_row(position + 1, promo, position, offers[position][2] if position < len(offers)
                                      else 'Pack %d' % promo, offers[position][1], price))
            for item, kind, icon, amount, gold in contents:
                # The last pack of each family leaves its optional depth cells empty (they read as 0).
                item_rows.append(item_row(len(item_rows) + 1, position, item, kind, icon, amount, gold,
                                          depth_empty=position == len(packs) - 1,
                                          event='Halloween' if name == 'Event' else ''))
        write(pack_path, PACK_HEADER, pack_rows)
        write(item_path, ITEM_HEADER, item_rows)
    # Trigger rules: face ids 101..117 name the packs 1..17, backup ids 201..217 name them as backups.
    write('Config/Recommend/TriggerPack/ConfigTriggerRank', ['index', 'namePack', 'rank', 'packID', 'packIDBackup'],
          [[i, 'Rank %d offer' % rank, rank, 100 + p, 200 + b] for i, (rank, p, b) in
           enumerate([(3, 1, 2), (5, 3, 4), (8, 5, 6), (11, 7, 8), (14, 9, 10), (18, 11, 12), (22, 13, 14)], start=1)])
    write('Config/Recommend/TriggerPack/ConfigTriggerMission',
          ['index', 'namePack', 'missionMin', 'missionMax', 'packID', 'packIDBackup'],
          [[i, 'Missions %d-%d offer' % (lo, hi), lo, hi, p, 200 + b] for i, (lo, hi, p, b) in
           enumerate([(5, 15, 2, 3), (16, 30, 4, 5), (31, 50, 6, 7), (51, 70, 8, 9), (71, 85, 15, 16)], start=1)])


# ------------------------------------------------------------------------------------------------ build files
def gen_build():
    stores = []
    for store, bundle, rate in (('Google', 'com.deadgaze.game', 'market://details?id=com.deadgaze.game'),
                                ('Apple', 'com.deadgaze.game.ios', 'itms-apps://itunes.apple.com/app/deadgaze')):
        stores.append('''  <store>
    <ID>%s</ID>
    <bundle_identifier>%s</bundle_identifier>
    <bundle_version>2.23.0</bundle_version>
    <bundle_version_code>223</bundle_version_code>
    <apk_name>Deadgaze</apk_name>
    <build_version>223</build_version>
    <device_filter>0</device_filter>
    <is_debug>False</is_debug>
    <split_build>0</split_build>
    <low_res>0</low_res>
    <aab_file>%d</aab_file>
    <time_stamp>2024.06.01</time_stamp>
    <is_goldspin>True</is_goldspin>
    <is_rateinstore>True</is_rateinstore>
    <linkrateinstore>%s</linkrateinstore>
    <idfanpapefacebook>deadgazegame</idfanpapefacebook>
    <is_tapjoy>False</is_tapjoy>
    <defaultlanguage>1</defaultlanguage>
    <ischoiselanguage>True</ischoiselanguage>
  </store>''' % (store, bundle, 1 if store == 'Google' else 0, rate))
    os.makedirs(os.path.join(ROOT, 'Version'), exist_ok=True)
    with open(os.path.join(ROOT, 'Version', 'Build.xml'), 'w', newline='\n') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<build>\n  <curstore>Google</curstore>\n%s\n</build>\n'
                % '\n'.join(stores))
    os.makedirs(os.path.join(ROOT, 'Utils'), exist_ok=True)
    with open(os.path.join(ROOT, 'Utils', 'version.txt'), 'w', newline='\n') as f:
        f.write('223\n')


def main():
    gen_guns()
    gen_armour()
    gen_skills()
    gen_effects()
    gen_zombies()
    gen_missions()
    gen_endless()
    gen_scenes()
    gen_small()
    gen_progression()
    gen_map()
    gen_offers()
    gen_texts()  # last: it writes every text the other tables handed out
    gen_build()


if __name__ == '__main__':
    main()
