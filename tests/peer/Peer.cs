// The peer for the save tests: the runtime's own binary serializer over classes of the same
// shape as the game's, in an assembly named like our library so the type names agree.
// Compiled at test time:  mcs -out:TriadTactics.exe Peer.cs
//
//   name                 prints the assembly's full name
//   show IN OUT          reads a save and writes its values as text (the tests' canonical form)
//   rebuild IN OUT       reads a save, builds the same graph afresh the way the game does (a new
//                        list filled by Add, names as distinct string objects) and writes it
//   spare OUT            5 heroes, so the list has spare capacity (8); also OUT.txt
//   shared OUT           two records holding one name string object; also OUT.txt
//   roomy OUT            a list made with capacity 300, 3 heroes, one null name; also OUT.txt
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class CharaterSave {
    public string name;
    public int id;
    public int level;
    public int exp;
    public int critical;
    public int hit;
    public int armor;
    public int stamina;
    public int intellect;
    public int skills;
    public bool buyed;

    public CharaterSave(string name, int id, int level, int exp, int critical, int hit, int armor,
                        int stamina, int intellect, int skills, bool buyed) {
        this.name = name; this.id = id; this.level = level; this.exp = exp;
        this.critical = critical; this.hit = hit; this.armor = armor; this.stamina = stamina;
        this.intellect = intellect; this.skills = skills; this.buyed = buyed;
    }
}

[Serializable]
public class DatosAGuardar {
    public int gold;
    public int perlas;
    public int[] inventory;
    public int[] artifacts;
    public List<CharaterSave> charData;
    public bool[] isDisponible;
    public int languageSelection;
    public bool languageSaved;
}

public static class Peer {
    static DatosAGuardar Load(string path) {
        using (var f = File.OpenRead(path)) return (DatosAGuardar)new BinaryFormatter().Deserialize(f);
    }

    static void Save(DatosAGuardar d, string path) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, d);
    }

    static string Ints(int[] a) {
        var sb = new StringBuilder();
        if (a != null) foreach (var v in a) sb.Append(' ').Append(v);
        return sb.ToString();
    }

    static string Text(DatosAGuardar d) {
        var sb = new StringBuilder();
        sb.Append("gold ").Append(d.gold).Append('\n');
        sb.Append("perlas ").Append(d.perlas).Append('\n');
        sb.Append("inventory").Append(Ints(d.inventory)).Append('\n');
        sb.Append("artifacts").Append(Ints(d.artifacts)).Append('\n');
        if (d.charData != null) {
            foreach (var c in d.charData) {
                sb.Append("hero");
                foreach (var v in new[] { c.id, c.level, c.exp, c.critical, c.hit, c.armor,
                                          c.stamina, c.intellect, c.skills, c.buyed ? 1 : 0 })
                    sb.Append(' ').Append(v);
                sb.Append(' ').Append(c.name ?? "").Append('\n');
            }
        }
        sb.Append("isDisponible");
        if (d.isDisponible != null) foreach (var b in d.isDisponible) sb.Append(b ? " 1" : " 0");
        sb.Append('\n');
        sb.Append("languageSelection ").Append(d.languageSelection).Append('\n');
        sb.Append("languageSaved ").Append(d.languageSaved ? 1 : 0).Append('\n');
        return sb.ToString();
    }

    static void WriteText(DatosAGuardar d, string path) {
        File.WriteAllText(path, Text(d), new UTF8Encoding(false));
    }

    static string Distinct(string s) {
        return s == null ? null : new string(s.ToCharArray());
    }

    static DatosAGuardar Rebuild(DatosAGuardar src) {
        var d = new DatosAGuardar();
        d.gold = src.gold;
        d.perlas = src.perlas;
        d.inventory = (int[])src.inventory.Clone();
        d.artifacts = (int[])src.artifacts.Clone();
        d.charData = new List<CharaterSave>();
        foreach (var c in src.charData)
            d.charData.Add(new CharaterSave(Distinct(c.name), c.id, c.level, c.exp, c.critical,
                                            c.hit, c.armor, c.stamina, c.intellect, c.skills,
                                            c.buyed));
        d.isDisponible = (bool[])src.isDisponible.Clone();
        d.languageSelection = src.languageSelection;
        d.languageSaved = src.languageSaved;
        return d;
    }

    static DatosAGuardar Basic(List<CharaterSave> list, int heroes) {
        var d = new DatosAGuardar();
        d.gold = 1234;
        d.perlas = 7;
        d.inventory = new int[15];
        d.inventory[0] = 1;
        d.inventory[1] = 2;
        d.inventory[14] = 9;
        d.artifacts = new int[] { 0, 31, 0 };
        d.charData = list;
        for (int i = 0; i < heroes; ++i)
            d.charData.Add(new CharaterSave(Distinct("Hero" + i), i + 1, 2 + i, 10 * i, i, 2 * i,
                                            3, 4, 5, i % 3, i % 2 == 0));
        d.isDisponible = new bool[] { true, true, false, true, false };
        d.languageSelection = 1;
        d.languageSaved = true;
        return d;
    }

    public static int Main(string[] args) {
        switch (args.Length > 0 ? args[0] : "") {
            case "name":
                Console.WriteLine(Assembly.GetExecutingAssembly().FullName);
                return 0;
            case "show":
                WriteText(Load(args[1]), args[2]);
                return 0;
            case "rebuild":
                Save(Rebuild(Load(args[1])), args[2]);
                return 0;
            case "spare": {
                var d = Basic(new List<CharaterSave>(), 5);
                Save(d, args[1]);
                WriteText(d, args[1] + ".txt");
                return 0;
            }
            case "shared": {
                var d = Basic(new List<CharaterSave>(), 4);
                d.charData[3].name = d.charData[1].name;
                Save(d, args[1]);
                WriteText(d, args[1] + ".txt");
                return 0;
            }
            case "roomy": {
                var d = Basic(new List<CharaterSave>(300), 3);
                d.charData[2].name = null;
                Save(d, args[1]);
                WriteText(d, args[1] + ".txt");
                return 0;
            }
        }
        Console.Error.WriteLine("usage: TriadTactics.exe name|show|rebuild|spare|shared|roomy ...");
        return 2;
    }
}
